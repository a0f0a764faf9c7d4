// The modern style's evaluation: the one place the modern search takes its
// static score from, and the style's evaluate (search/style.cpp), so that
// another evaluation (a network) is plugged in here.
#pragma once
#include "eval/modern/endgame.h"
#include "eval/modern/evaluate.h"
#include "search/score.h"
#include "search/style.h"
#include "search/worker.h"

// The evaluation's own score for the side to move (no window, no lazy
// exit), from the thread's caches.
inline int ModernBaseEvaluate(SearchWorker* w, const Position* pos) {
  return EvaluateModern(pos, &w->modern.evals);
}

// The full score: the endgame knowledge applies to whatever evaluates.
inline int ModernEvaluate(SearchWorker* w, const Position* pos) {
  return AdjustForEndgame(pos, ModernBaseEvaluate(w, pos));
}

// What the search uses: a set-up with dozens of queens can evaluate beyond
// the mate scores and the window; a static score stays short of both.
inline int ModernStaticEval(SearchWorker* w, const Position* pos) {
  const int e = ModernEvaluate(w, pos);
  return e > MATE_BOUND - 1 ? MATE_BOUND - 1 : e < 1 - MATE_BOUND ? 1 - MATE_BOUND : e;
}

// The eval command's view: the evaluation's own score and the rule of an
// ending that changed it.
inline void ExplainModern(SearchWorker* w, const Position* pos, EvalExplained* out) {
  const int base = ModernBaseEvaluate(w, pos);
  const EndgameVerdict v = JudgeEndgame(pos, base);
  out->score = v.score;
  out->base = base;
  out->ruleName = v.rule != ENDGAME_NONE ? ENDGAME_RULE_NAME[v.rule] : nullptr;
}
