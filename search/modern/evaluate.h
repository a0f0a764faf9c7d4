// The modern style's evaluation: the one place the modern search takes its
// static score from, so that another evaluation is a one-line change here.
#pragma once
#include "search/alphabeta.h"
#include "search/evalcache.h"
#include "eval/modern/endgame.h"
#include "eval/modern/evaluate.h"
#include "search/modern/record.h"

// The evaluation's own score for the side to move (no window, no lazy
// exit), from the thread's caches.
inline int ModernBaseEvaluate(const ModernThread* t, const Position* pos) {
  return EvaluateModern(pos, t->meval);
}

// The full score: the endgame knowledge applies to whatever evaluates.
inline int ModernEvaluate(const ModernThread* t, const Position* pos) {
  return AdjustForEndgame(pos, ModernBaseEvaluate(t, pos));
}

// What the search uses: a set-up with dozens of queens can evaluate beyond
// the mate scores and the window; a static score stays short of both.
inline int ModernStaticEval(const ModernThread* t, const Position* pos) {
  const int e = ModernEvaluate(t, pos);
  return e > MATE_BOUND - 1 ? MATE_BOUND - 1 : e < 1 - MATE_BOUND ? 1 - MATE_BOUND : e;
}
