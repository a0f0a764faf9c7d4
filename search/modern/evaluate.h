// The modern style's evaluation: the one place the modern search takes its
// static score from, and the style's evaluate (search/style.cpp). It is the
// network's (eval/nnue/) when the search uses it, the hand-written one's
// (eval/modern/) otherwise; either goes through the endgame rules.
#pragma once
#include <cassert>

#include "eval/modern/endgame.h"
#include "eval/modern/evaluate.h"
#include "eval/nnue/nnue.h"
#include "search/score.h"
#include "search/style.h"
#include "search/worker.h"

// The network's output is not bounded; no real position comes near this,
// and the endgame rules and the search's margins stay far from the mates.
const int NET_SCORE_LIMIT = 10000;
static_assert(NET_SCORE_LIMIT < MATE_BOUND / 2, "net scores stay clear of the mates");

inline int ClampNetScore(int v) {
  return v > NET_SCORE_LIMIT ? NET_SCORE_LIMIT : v < -NET_SCORE_LIMIT ? -NET_SCORE_LIMIT : v;
}

// Before move m (0: a null move) is made from the node at ply: what it
// changes in the network's inputs, for the child's accumulator.
inline void PushModernMove(SearchWorker* w, int ply, const Position* pos, Move m) {
  if (w->modern.useNet) PushNnueMove(&w->modern.nnue[ply + 1], pos, m);
}

// Starts loading the cache line the evaluation of pos will read.
inline void PrefetchModernEval(const SearchWorker* w, const Position* pos) {
  if (w->modern.useNet)
    __builtin_prefetch(&w->modern.netEvals[pos->hash & (MODERN_EVAL_ENTRIES - 1)]);
  else
    PrefetchModernEvaluation(pos, &w->modern.evals);
}

// The network's score of pos, the position at ply, from the cache or from
// the accumulator brought up to date along the stack.
inline int NetEvaluate(SearchWorker* w, const Position* pos, int ply) {
  ModernEvalEntry* e = &w->modern.netEvals[pos->hash & (MODERN_EVAL_ENTRIES - 1)];
  if (SamePlacement(e->placement, pos)) return e->score;
  const Accumulator* acc = UpdateAccumulator(&nnueNet, w->modern.nnue, &w->modern.nnue[ply], pos);
  assert(AccumulatorOk(&nnueNet, acc, pos));
  const int score = ClampNetScore(NnueOutput(&nnueNet, acc, pos));
  SetPlacement(&e->placement, pos);
  e->score = score;
  return score;
}

// The evaluation's own score for the side to move (no window, no lazy
// exit), from the thread's caches.
inline int ModernBaseEvaluate(SearchWorker* w, const Position* pos, int ply) {
  return w->modern.useNet ? NetEvaluate(w, pos, ply) : EvaluateModern(pos, &w->modern.evals);
}

// The full score: the endgame knowledge applies to whatever evaluates.
inline int ModernEvaluate(SearchWorker* w, const Position* pos, int ply) {
  return AdjustForEndgame(pos, ModernBaseEvaluate(w, pos, ply));
}

// What the search uses: a set-up with dozens of queens can evaluate beyond
// the mate scores and the window; a static score stays short of both.
inline int ModernStaticEval(SearchWorker* w, const Position* pos, int ply) {
  const int e = ModernEvaluate(w, pos, ply);
  return e > MATE_BOUND - 1 ? MATE_BOUND - 1 : e < 1 - MATE_BOUND ? 1 - MATE_BOUND : e;
}

// The style's evaluate and explain (the eval command), for a position off
// the search's stack: the evaluation the next search would use, the network
// from scratch.
int ModernEvaluateAlone(SearchWorker* w, const Position* pos);
void ExplainModern(SearchWorker* w, const Position* pos, EvalExplained* out);
