#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "search/classic/alphabeta.h"
#include "search/classic/classic.h"
#include "search/classic/ordering.h"
#include "search/limits.h"
#include "search/options.h"
#include "search/shared.h"
#include "search/tt.h"
#include "search/worker.h"

// One iteration at the root: always leaves a line in row 0, records every
// root move's line and score, and searches every move with an open upper
// bound when several lines are wanted.
int SearchRoot(SearchWorker* w, Position* pos, int alpha, int beta, int depth) {
  const bool main = w->id == 0;
  bool inCheck = InCheck(pos);
  // The main thread ages the table; helpers search within its generation.
  if (main) hashAge++;
  w->pvLength[0] = 0;
  w->nodes++;
  ClearRootLines(w);

  Move hashMove = 0;
  int flags = 0;
  HashData slot;
  if (ReadHash(pos, &slot)) {
    hashMove = slot.move;
    flags = slot.flags;
  }

  // The game's last move, from the history: after the first iteration the
  // record's last_move holds the last root move tried instead.
  Move last = pos->undo_count > 0 ? pos->undo[pos->undo_count - 1].move : 0;
  int lastTo = last ? MoveTo(last) : NO_SQUARE;
  int lastCaptured = last ? MoveCaptured(last) : 0;

  MoveList* list = &w->lists[0];
  GenerateAllInto(pos, list);
  ScoreMoves(w, list, hashMove, 0);

  int result, bound = HASH_ALPHA;
  Move best = 0;
  if (list->moveCount == 0) {
    result = inCheck ? -MATE : 0;
  } else {
    int n = 0;
    for (int i = 0; i < list->moveCount; i++) {
      Move m = SelectNext(list, i);
      if (!IsSearchMove(w->limits, m) || !MakeMove(pos, m)) continue;
      n++;
      AnnounceRootMove(w, m, n);
      bool givesCheck = InCheck(pos);
      int e = ExtensionFor(m, givesCheck, flags, lastTo, lastCaptured);
      int r = ReductionFor(w, m, e, inCheck, givesCheck, n >= 3);
      // Read per move: a "setoption" during the search may change it.
      const bool allLines = w->limits->allLines || ClampMultiPV(searchOptions.multiPV) > 1;
      int upper = allLines ? INFINITE_SCORE : -alpha;
      int s = -AlphaBetaKnowingCheck(w, pos, -beta, upper, depth + e - r - ONE_PLY, 1, false,
                                     givesCheck);
      UnmakeMove(pos);
      if (searchShared.stop != STOP_NONE) return alpha;

      if (n == 1) {
        best = m;
        UpdatePv(w, 0, m);
      }
      if (n < ROOT_LINES) RecordRootLine(w, n, m, s);
      if (s > alpha && RaiseAlpha(w, m, s, depth, 0, beta, &alpha, &best, &bound)) break;
    }
    if (n == 0)
      result = inCheck ? -MATE : 0;
    else
      result = alpha;
  }

  StoreHash(pos, depth, result, 0, flags, best, bound);
  return result;
}
