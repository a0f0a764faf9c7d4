// The modern evaluation: a tapered sum of tuned terms, in centipawns from
// the side to move's point of view.
#pragma once
#include "board/position.h"
#include "eval/modern/evalcache.h"
#include "eval/modern/trace.h"

int EvaluateModern(const Position* pos, ModernEvalCache* cache);

// Fills trace with the terms of pos and returns the white-view score; no
// cache is read or written.
int TraceModern(const Position* pos, ModernTrace* trace);
