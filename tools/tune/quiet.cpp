/*
 * Searches capture sequences by negamax with alpha-beta and reports how far they lift the static
 * evaluation. CaptureGain starts the search at ply 1 with a full window and subtracts the root's
 * evaluation. Each ply fills its own entry of moveLists, so a deeper call leaves the caller's
 * sorted list intact.
 */
#include "tools/tune/quiet.h"

#include <algorithm>

#include "board/position.h"
#include "eval/modern/evaluate.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"

namespace {

const int QUIET_MAX_PLY = 16;  // move lists 1 to 16; the front-end's list 0 stays untouched

int CaptureSearch(Position* pos, ModernEvalCache* cache, int alpha, int beta, int ply) {
  const int stand = EvaluateModern(pos, cache);
  if (stand >= beta || ply >= QUIET_MAX_PLY) return stand;
  // The side to move may decline every capture, so the static value is a floor and the gain cannot
  // be negative.
  if (stand > alpha) alpha = stand;
  MoveList& list = moveLists[ply];
  GenerateCaptures(pos, ply);
  // The most valuable victims first, by the least valuable attackers.
  for (int i = 0; i < list.moveCount; i++) {
    const Move m = list.entries[i].move;
    list.entries[i].value = VALUE[MoveCaptured(m)] * 16 + VALUE[MovePromotion(m)] - VALUE[MovePiece(m)] / 100;
  }
  std::sort(list.entries, list.entries + list.moveCount,
            [](const MoveEntry& a, const MoveEntry& b) { return a.value > b.value; });
  int best = stand;
  for (int i = 0; i < list.moveCount; i++) {
    // A move that MakeMove rejects is skipped without UnmakeMove.
    if (!MakeMove(pos, list.entries[i].move)) continue;
    const int v = -CaptureSearch(pos, cache, -beta, -alpha, ply + 1);
    UnmakeMove(pos);
    if (v > best) best = v;
    if (v > alpha) alpha = v;
    if (alpha >= beta) break;
  }
  return best;
}

}  // namespace

int CaptureGain(Position* pos, ModernEvalCache* cache) {
  const int stand = EvaluateModern(pos, cache);
  return CaptureSearch(pos, cache, -50000, 50000, 1) - stand;
}
