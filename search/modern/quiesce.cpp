// The modern capture search: stands pat, reads and writes the table, and
// passes over captures that lose material or cannot reach alpha.
#include <cassert>

#include "board/position.h"
#include "movegen/movegen.h"
#include "search/modern/evaluate.h"
#include "search/modern/search.h"
#include "search/modern/see.h"
#include "search/modern/table.h"
#include "search/shared.h"
#include "search/poll.h"

namespace {

const int DELTA_MARGIN = 200;

}  // namespace

int ModernQuiesce(SearchWorker* w, Position* pos, ModernStack* ss, int alpha, int beta, bool pvNode) {
  const int ply = ss->ply;
  w->pvLength[ply] = 0;
  CountNode(w, true);
  if (searchShared.stop != STOP_NONE) return 0;
  // The slot loads while the static score is computed: the score is the
  // same whether the table then cuts or not, and the wait for the slot costs
  // more than the evaluations the cut would have saved.
  PrefetchHash(pos->hash);
  PrefetchModernEval(w, pos);
  const bool inCheck = ss->inCheck;
  assert(inCheck == InCheck(pos));
  if (ply >= MAX_PLY - 1) return inCheck ? 0 : ModernStaticEval(w, pos, ply);
  const int staticEval = inCheck ? NO_EVAL : ModernStaticEval(w, pos, ply);

  TableHit hit;
  const bool found = ModernProbe(pos->hash, ply, &hit);
  if (found && !pvNode && HitCuts(hit, alpha, beta)) return hit.score;

  int best = -MATE, standPat = NO_EVAL;
  if (!inCheck) {
    standPat = staticEval;
    if (standPat >= beta) return standPat;
    if (standPat > alpha) alpha = standPat;
    best = standPat;
  }

  // In check every evasion is searched, so that a mate is seen as one.
  MoveList* list = &w->lists[ply];
  if (inCheck)
    GenerateAllInto(pos, list);
  else
    GenerateCapturesInto(pos, list);
  if (inCheck) {
    ScoreModernMoves(w, pos, ss, list, found ? hit.move : 0);
  } else {
    // The exchange is judged per move below.
    for (int i = 0; i < list->moveCount; i++) list->entries[i].value = CaptureOrder(list->entries[i].move);
  }

  const int oldAlpha = alpha;
  Move bestMove = 0;
  int legal = 0;
  const int n = list->moveCount;
  for (int i = 0; i < n; i++) {
    const Move m = SelectModernMove(list, i);
    if (!inCheck) {
      // Delta pruning and losing captures.
      if (!MovePromotion(m) && standPat + SEE_VALUE[MoveCaptured(m)] + DELTA_MARGIN <= alpha) continue;
      if (!SeeAtLeast(pos, m, 0)) continue;
    }
    PushModernMove(w, ply, pos, m);
    if (!MakeMove(pos, m)) continue;
    legal++;
    ss->move = m;
    ss->cont = &w->modern.contHistory[MovePiece(m)][MoveTo(m)];
    (ss + 1)->inCheck = InCheck(pos);
    int s = -ModernQuiesce(w, pos, ss + 1, -beta, -alpha, pvNode);
    UnmakeMove(pos);
    if (searchShared.stop != STOP_NONE) return 0;
    if (s > best) {
      best = s;
      if (s > alpha) {
        bestMove = m;
        alpha = s;
        if (s >= beta) break;
      }
    }
  }
  if (inCheck && legal == 0) return ply - MATE;

  const int bound = best >= beta ? HASH_BETA : alpha > oldAlpha ? HASH_EXACT : HASH_ALPHA;
  ModernStore(pos->hash, 0, best, ply, bestMove, bound);
  return best;
}
