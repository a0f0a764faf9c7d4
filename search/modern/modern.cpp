// The modern style as the driver and the threads call it: a start per
// search, and iterations whose aspiration windows widen around the last
// score until the score is exact.
#include "search/modern/modern.h"

#include <cstring>

#include "search/limits.h"
#include "search/modern/evaluate.h"
#include "search/modern/search.h"
#include "search/options.h"
#include "search/score.h"
#include "search/shared.h"
#include "search/timeman.h"
#include "search/tt.h"
#include "search/worker.h"

namespace {

const int ASPIRATION_DEPTH = 4;
const int ASPIRATION_WINDOW = 15;

}  // namespace

bool StartModern(SearchWorker* w) {
  // The table ages once per search: entries of this search outrank older
  // ones. The main thread ages it; helpers search within its generation.
  if (w->id == 0) hashAge++;
  memset(w->modern.history, 0, sizeof w->modern.history);
  memset(w->modern.counters, 0, sizeof w->modern.counters);
  for (int p = 0; p < 14; p++)
    for (int sq = 0; sq < 64; sq++)
      if (w->modern.contWritten[p * 64 + sq]) {
        memset(w->modern.contHistory[p][sq], 0, sizeof w->modern.contHistory[p][sq]);
        w->modern.contWritten[p * 64 + sq] = 0;
      }
  for (int i = 0; i < MAX_PLY + STACK_BELOW_ROOT + 2; i++) {
    ModernStack& s = w->modern.stack[i];
    s.staticEval = NO_EVAL;
    s.move = 0;
    s.killers[0] = s.killers[1] = 0;
    s.cont = nullptr;
    s.excluded = 0;
    s.inCheck = false;
    s.ply = i - STACK_BELOW_ROOT;
  }
  w->modern.lastBest = 0;
  w->modern.lastScore = 0;
  w->modern.scoreChange = 0;
  w->modern.stableIterations = 0;
  // The network, when the options and the limits want it and a net is
  // there: the root's accumulator from scratch, once, as no move is made
  // below it; the cached evaluations only while they are the same net's.
  w->modern.useNet = searchOptions.useNet && !w->limits->handEval && NetLoaded();
  if (w->modern.useNet) {
    RefreshEntry(&nnueNet, &w->modern.nnue[0], &w->root);
    if (w->modern.netEvalsOf != nnueNet.hash) {
      memset(w->modern.netEvals, 0, sizeof w->modern.netEvals);
      w->modern.netEvalsOf = nnueNet.hash;
    }
  }
  return true;
}

bool ModernTimeUp(const SearchWorker* w, const TimeManager* clock, int, int) {
  return PastModernShare(clock, w->modern.stableIterations, w->modern.scoreChange);
}

void ForgetModern(SearchWorker* w) {
  ModernState& m = w->modern;
  memset(m.history, 0, sizeof m.history);
  memset(m.counters, 0, sizeof m.counters);
  memset(m.contHistory, 0, sizeof m.contHistory);
  memset(m.contWritten, 0, sizeof m.contWritten);
  ClearModernEvalCache(&m.evals);
  memset(m.netEvals, 0, sizeof m.netEvals);
}

Iteration ModernIteration(SearchWorker* w, int depth) {
  Position* pos = &w->root;
  w->rootDepth = depth;
  w->selDepth = 0;
  int delta = ASPIRATION_WINDOW;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  if (depth >= ASPIRATION_DEPTH && w->modern.lastScore > -MATE_BOUND && w->modern.lastScore < MATE_BOUND) {
    alpha = w->modern.lastScore - delta;
    beta = w->modern.lastScore + delta;
  }
  for (;;) {
    int s = SearchModernRoot(w, pos, alpha, beta, depth);
    if (searchShared.stop != STOP_NONE) return {s, ITERATION_EXACT};
    if (s <= alpha && alpha > -INFINITE_SCORE) {
      beta = (alpha + beta) / 2;
      alpha = s - delta > -INFINITE_SCORE ? s - delta : -INFINITE_SCORE;
    } else if (s >= beta && beta < INFINITE_SCORE) {
      beta = s + delta < INFINITE_SCORE ? s + delta : INFINITE_SCORE;
    } else {
      const Move bestNow = w->pvLength[0] > 0 ? w->pv[0][0] : 0;
      w->modern.stableIterations = bestNow == w->modern.lastBest ? w->modern.stableIterations + 1 : 0;
      w->modern.lastBest = bestNow;
      w->modern.scoreChange = depth > 1 ? s - w->modern.lastScore : 0;
      w->modern.lastScore = s;
      return {s, ITERATION_EXACT};
    }
    delta += delta / 2 + 5;
  }
}
