// The modern style's evaluation: the one place the modern search takes its
// static score from, and the style's evaluate (search/style.cpp), so that
// another evaluation (a network) is plugged in here.
#pragma once
#include "search/score.h"
#include "eval/modern/evaluate.h"
#include "search/worker.h"

// The full score for the side to move (no window, no lazy exit), from the
// thread's caches.
inline int ModernEvaluate(SearchWorker* w, const Position* pos) {
  return EvaluateModern(pos, &w->modern.evals);
}

// What the search uses: a set-up with dozens of queens can evaluate beyond
// the mate scores and the window; a static score stays short of both.
inline int ModernStaticEval(SearchWorker* w, const Position* pos) {
  const int e = ModernEvaluate(w, pos);
  return e > MATE_BOUND - 1 ? MATE_BOUND - 1 : e < 1 - MATE_BOUND ? 1 - MATE_BOUND : e;
}
