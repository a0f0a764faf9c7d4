/*
 * Decides when a self-play game is over. RuleEnding looks only at the position, while Adjudicate
 * keeps running streaks of scores in an Adjudicator that must start at zero for each game and be
 * fed once per ply, in order.
 */
#include "tools/datagen/adjudicate.h"

#include "board/position.h"
#include "movegen/movegen.h"
#include "tools/datagen/record.h"

const char* const END_NAME[END_COUNT] = {
    "none", "mate", "stalemate", "fifty moves", "repetition", "dead position",
    "win called", "draw called", "ply cap",
};

namespace {

// Light squares (a8 is one) as engine squares A8 = 0 ... H1 = 63.
bool LightSquare(int sq) { return ((sq >> 3) + (sq & 7)) % 2 == 0; }

}  // namespace

bool DeadPosition(const Position* pos) {
  const int* c = pos->count;
  if (c[WP] + c[BP] + c[WR] + c[BR] + c[WQ] + c[BQ] > 0) return false;
  // A lone minor piece cannot mate. With two or more, a single knight among them already rules out
  // a dead position here.
  const int minors = c[WN] + c[BN] + c[WB] + c[BB];
  if (minors <= 1) return true;
  if (c[WN] + c[BN] > 0) return false;
  int light = 0;
  for (int sq = 0; sq < 64; sq++) {
    const int p = pos->board[sq];
    if (p == WB || p == BB) light += LightSquare(sq);
  }
  // All bishops on dark squares or all on light ones. One of each gives light 1 and minors 2, so
  // the position is alive.
  return light == 0 || light == minors;
}

int RuleEnding(Position* pos, int* result) {
  if (!HasLegalMove(pos, 0)) {
    if (IsAttacked(pos, pos->king[pos->side], pos->opp)) {
      *result = pos->side == WHITE ? RESULT_BLACK_WINS : RESULT_WHITE_WINS;
      return END_MATE;
    }
    *result = RESULT_DRAW;
    return END_STALEMATE;
  }
  *result = RESULT_DRAW;
  // A mate on the hundredth half-move counts: it was tested first.
  if (pos->fifty >= 100) return END_FIFTY;
  if (RepetitionCount(pos) >= 3) return END_REPETITION;
  if (DeadPosition(pos)) return END_MATERIAL;
  return END_NONE;
}

int Adjudicate(Adjudicator* a, const AdjudicationRules& rules, int whiteScore, int ply, int* result) {
  // One score short of the bound resets the streak: with winScore 1000, a 999 after seven good
  // plies starts again from 0.
  a->whiteAhead = whiteScore >= rules.winScore ? a->whiteAhead + 1 : 0;
  a->blackAhead = whiteScore <= -rules.winScore ? a->blackAhead + 1 : 0;
  const bool level = ply >= rules.drawPly && whiteScore <= rules.drawScore && whiteScore >= -rules.drawScore;
  a->level = level ? a->level + 1 : 0;
  // With a positive winScore at most one of the two streaks is nonzero, so whiteAhead > 0 is
  // enough to name the winner.
  if (rules.winPlies > 0 && (a->whiteAhead >= rules.winPlies || a->blackAhead >= rules.winPlies)) {
    *result = a->whiteAhead > 0 ? RESULT_WHITE_WINS : RESULT_BLACK_WINS;
    return END_WIN_CALLED;
  }
  if (rules.drawPlies > 0 && a->level >= rules.drawPlies) {
    *result = RESULT_DRAW;
    return END_DRAW_CALLED;
  }
  return END_NONE;
}
