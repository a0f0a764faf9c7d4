// Static evaluation in centipawns from the side to move's point of view.
#pragma once
#include "board/position.h"
#include "eval/weights.h"

// The answers that need no terms: the bare-minor draw, and the window edge
// when material alone is that far outside it. True with *score set.
inline bool EvaluateEarly(const Position* pos, int alpha, int beta, int* score) {
  const int mw = pos->material[WHITE], mb = pos->material[BLACK];
  // Bare kings, or one lone minor piece against a bare king.
  if (pos->count[WP] == 0 && pos->count[BP] == 0 &&
      ((mw == 0 && mb < BARE_MINOR_LIMIT) || (mb == 0 && mw < BARE_MINOR_LIMIT))) {
    *score = 0;
    return true;
  }
  // In 64 bits so that any window edge plus the margin fits.
  const long long m = pos->side == WHITE ? mw - mb : mb - mw;
  if (m > (long long)beta + LAZY_MARGIN) {
    *score = beta;
    return true;
  }
  if (m < (long long)alpha - LAZY_MARGIN) {
    *score = alpha;
    return true;
  }
  return false;
}

// The full sum of terms, for a position EvaluateEarly has let through. The
// pawn cache entry of the position may be refilled.
int EvaluateTerms(const Position* pos);

inline int Evaluate(const Position* pos, int alpha, int beta) {
  int score;
  if (EvaluateEarly(pos, alpha, beta, &score)) return score;
  return EvaluateTerms(pos);
}
