// The modern evaluation: a tapered sum of tuned terms, in centipawns from
// the side to move's point of view.
#pragma once
#include "board/position.h"
#include "eval/modern/evalcache.h"
#include "eval/modern/trace.h"

int EvaluateModern(const Position* pos, ModernEvalCache* cache);

// Starts loading the cache lines EvaluateModern will read for pos.
inline void PrefetchModernEvaluation(const Position* pos, const ModernEvalCache* cache) {
  __builtin_prefetch(&cache->evals[pos->hash & (MODERN_EVAL_ENTRIES - 1)]);
  __builtin_prefetch(&cache->pawns[ModernPawnKey(pos) & (MODERN_PAWN_ENTRIES - 1)]);
}

// Fills trace with the terms of pos and returns the white-view score; no
// cache is read or written.
int TraceModern(const Position* pos, ModernTrace* trace);
