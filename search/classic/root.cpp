#include "search/root.h"

#include "board/position.h"
#include "shell/mode.h"
#include "movegen/movegen.h"
#include "search/classic/alphabeta.h"
#include "search/classic/ordering.h"
#include "search/search.h"
#include "movegen/movelist.h"
#include "shell/output.h"

int ClampMultiPV(int value) {
  if (value < 1) return 1;
  if (value > MAX_MULTI_PV) return MAX_MULTI_PV;
  return value;
}

bool IsSearchMove(Move m) {
  const SearchControl& sc = searchControl;
  if (sc.searchMoveCount == 0) return true;
  for (int i = 0; i < sc.searchMoveCount; i++)
    if (sc.searchMoves[i] == m) return true;
  return false;
}

// Record n, the n-th legal root move searched: the move, the line below it
// and its score, for the multi-line report.
static void RecordRootLine(SearchThread* t, int n, Move m, int s) {
  RootLine& rl = t->rootLines[n];
  rl.line[0] = m;
  for (int k = 0; k < t->pvLength[1]; k++) rl.line[k + 1] = t->pv[1][k];
  rl.length = t->pvLength[1] + 1;
  rl.score = s;
}

// One iteration at the root: always leaves a line in row 0, records every
// root move's line and score, and searches every move with an open upper
// bound when several lines are wanted.
int SearchRoot(SearchThread* t, Position* pos, int alpha, int beta, int depth) {
  SearchControl& sc = searchControl;
  const bool main = t->id == 0;
  bool inCheck = IsAttacked(pos, pos->king[pos->side], pos->opp);
  // The main thread ages the table; helpers search within its generation.
  if (main) hashAge++;
  t->pvLength[0] = 0;
  t->nodes++;
  for (int i = 1; i <= ROOT_LINES; i++) {
    t->rootLines[i].score = -INFINITE_SCORE;
    t->rootLines[i].length = 0;
  }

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

  MoveList* list = &t->lists[0];
  GenerateAllInto(pos, list);
  ScoreMoves(t, list, hashMove, 0);

  int result, bound = HASH_ALPHA;
  Move best = 0;
  if (list->moveCount == 0) {
    result = inCheck ? -MATE : 0;
  } else {
    int n = 0;
    for (int i = 0; i < list->moveCount; i++) {
      Move m = SelectNext(list, i);
      if (!IsSearchMove(m) || !MakeMove(pos, m)) continue;
      n++;
      if (main && uciMode && ElapsedMs() > 1000) {
        char text[MOVE_BUFFER];
        OutF("info currmove %s", MoveToCoord(m, text));
        OutF(" currmovenumber %d\n", n);
      }
      bool givesCheck = IsAttacked(pos, pos->king[pos->side], pos->opp);
      int e = ExtensionFor(m, givesCheck, flags, lastTo, lastCaptured);
      int r = ReductionFor(t, m, e, inCheck, givesCheck, n >= 3);
      // Read per move: a "setoption" during the search may change it.
      int upper = ClampMultiPV(sc.multiPV) > 1 ? INFINITE_SCORE : -alpha;
      int s = -AlphaBetaKnowingCheck(t, pos, -beta, upper, depth + e - r - ONE_PLY, 1, false,
                                     givesCheck);
      UnmakeMove(pos);
      if (sc.stop != STOP_NONE) return alpha;

      if (n == 1) {
        best = m;
        UpdatePv(t, 0, m);
      }
      if (n < ROOT_LINES) RecordRootLine(t, n, m, s);
      if (s > alpha && RaiseAlpha(t, m, s, depth, 0, beta, &alpha, &best, &bound)) break;
    }
    if (n == 0)
      result = inCheck ? -MATE : 0;
    else
      result = alpha;
  }

  StoreHash(pos, depth, result, 0, flags, best, bound);
  return result;
}
