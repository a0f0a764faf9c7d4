#include <cassert>

#include "board/position.h"
#include "eval/classic/evalcache.h"
#include "movegen/movegen.h"
#include "search/classic/alphabeta.h"
#include "search/classic/ordering.h"
#include "search/shared.h"
#include "search/poll.h"
#include "movegen/movelist.h"

static int SearchCaptures(SearchWorker* w, Position* pos, int alpha, int beta, int ply);

// Captures and promotions only; the side to move may always stand pat.
int Quiesce(SearchWorker* w, Position* pos, int alpha, int beta, int ply) {
  w->pvLength[ply] = 0;
  CountNode(w, true);
  if (ply > w->selDepth) w->selDepth = ply;
  if (ply >= MAX_PLY) return 0;

  // A set-up with dozens of queens can evaluate beyond the mate scores and
  // the window itself; a static score stays short of both.
  int e = EvaluateCached(&w->classic.evals, pos, alpha, beta);
  if (e > MATE_BOUND) e = MATE_BOUND;
  if (e < -MATE_BOUND) e = -MATE_BOUND;
  if (e > alpha) {
    if (e >= beta) return beta;
    alpha = e;
  }
  return SearchCaptures(w, pos, alpha, beta, ply);
}

// The moves of a node that did not stand pat; apart from the first steps,
// since most nodes end there and need none of this one's registers.
static int __attribute__((noinline)) SearchCaptures(SearchWorker* w, Position* pos, int alpha,
                                                         int beta, int ply) {
  MoveList* list = &w->lists[ply];
  GenerateCapturesInto(pos, list);
  if (list->moveCount == 0) return alpha;
  ScoreCaptures(list);

  const int n = list->moveCount;  // only this node writes its list
  for (int i = 0; i < n; i++) {
    assert(ply < MAX_PLY);
    Move m = SelectNext(list, i);
    if (!MakeMove(pos, m)) continue;
    int s = -Quiesce(w, pos, -beta, -alpha, ply + 1);
    UnmakeMove(pos);
    if (searchShared.stop != STOP_NONE) return alpha;
    if (s > alpha) {
      alpha = s;
      if (s >= beta) return s;
    }
  }
  return alpha;
}
