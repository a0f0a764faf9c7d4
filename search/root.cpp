#include "search/root.h"

#include "board/position.h"
#include "shell/mode.h"
#include "movegen/movegen.h"
#include "search/alphabeta.h"
#include "search/ordering.h"
#include "search/search.h"
#include "movegen/movelist.h"
#include "shell/output.h"

RootLine rootLines[ROOT_LINES + 1];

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
static void RecordRootLine(int n, Move m, int s) {
  RootLine& rl = rootLines[n];
  rl.line[0] = m;
  for (int k = 0; k < pvLength[1]; k++) rl.line[k + 1] = pv[1][k];
  rl.length = pvLength[1] + 1;
  rl.score = s;
}

// One iteration at the root: always leaves a line in row 0, records every
// root move's line and score, and searches every move with an open upper
// bound when several lines are wanted.
int SearchRoot(Position* pos, int alpha, int beta, int depth) {
  SearchControl& sc = searchControl;
  bool inCheck = IsAttacked(pos, pos->king[pos->side], pos->opp);
  hashAge++;
  pvLength[0] = 0;
  sc.nodes++;
  for (int i = 1; i <= ROOT_LINES; i++) {
    rootLines[i].score = -INFINITE_SCORE;
    rootLines[i].length = 0;
  }

  Move hashMove = 0;
  int flags = 0;
  const HashEntry* slot = ReadHash(pos);
  if (slot) {
    hashMove = slot->move;
    flags = slot->flags;
  }

  // The game's last move, from the history: after the first iteration the
  // record's last_move holds the last root move tried instead.
  Move last = pos->undo_count > 0 ? pos->undo[pos->undo_count - 1].move : 0;
  int lastTo = last ? MoveTo(last) : NO_SQUARE;
  int lastCaptured = last ? MoveCaptured(last) : 0;

  MoveList* list = &moveLists[0];
  GenerateAll(pos, 0);
  ScoreMoves(list, hashMove, 0);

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
      if (uciMode && ElapsedMs() > 1000) {
        char text[MOVE_BUFFER];
        OutF("info currmove %s", MoveToCoord(m, text));
        OutF(" currmovenumber %d\n", n);
      }
      bool givesCheck = IsAttacked(pos, pos->king[pos->side], pos->opp);
      int e = ExtensionFor(m, givesCheck, flags, lastTo, lastCaptured);
      int r = ReductionFor(m, e, inCheck, givesCheck, n >= 3);
      // Read per move: a "setoption" during the search may change it.
      int upper = ClampMultiPV(sc.multiPV) > 1 ? INFINITE_SCORE : -alpha;
      int s = -AlphaBetaKnowingCheck(pos, -beta, upper, depth + e - r - ONE_PLY, 1, false,
                                     givesCheck);
      UnmakeMove(pos);
      if (sc.stop != STOP_NONE) return alpha;

      if (n == 1) {
        best = m;
        UpdatePv(0, m);
      }
      if (n < ROOT_LINES) RecordRootLine(n, m, s);
      if (s > alpha && RaiseAlpha(m, s, depth, 0, beta, &alpha, &best, &bound)) break;
    }
    if (n == 0)
      result = inCheck ? -MATE : 0;
    else
      result = alpha;
  }

  StoreHash(pos, depth, result, 0, flags, best, bound);
  return result;
}
