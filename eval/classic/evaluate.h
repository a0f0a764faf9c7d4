// Static evaluation in centipawns from the side to move's point of view.
#pragma once
#include "board/position.h"
#include "eval/classic/pawns.h"
#include "eval/draw.h"
#include "eval/classic/weights.h"

// A score from white's side as the side to move sees it. Without a branch:
// the side to move is no pattern a predictor can follow.
inline int ForSideToMove(const Position* pos, int whiteScore) {
  const int flip = -(int)pos->side;  // 0 for white, all ones for black
  return (whiteScore ^ flip) - flip;
}

// The answers that need no terms: the bare-minor draw, and the window edge
// when material alone is that far outside it. True with *score set.
inline bool EvaluateEarly(const Position* pos, int alpha, int beta, int* score) {
  if (IsMaterialDraw(pos)) {
    *score = 0;
    return true;
  }
  const int mw = pos->material[WHITE], mb = pos->material[BLACK];
  // In 64 bits so that any window edge plus the margin fits.
  const long long m = ForSideToMove(pos, mw - mb);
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
// pawn cache entry of the position may be refilled: a search thread passes
// its own cache.
int EvaluateTerms(const Position* pos, PawnCache* pawns = &pawnCache);

inline int Evaluate(const Position* pos, int alpha, int beta) {
  int score;
  if (EvaluateEarly(pos, alpha, beta, &score)) return score;
  return EvaluateTerms(pos);
}
