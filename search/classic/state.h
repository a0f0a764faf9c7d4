// The classic style's part of a search worker: the killer and history
// tables its ordering learns in, its caches of evaluations, and the
// aspiration window of its next iteration.
#pragma once
#include "board/types.h"
#include "eval/classic/evalcache.h"
#include "eval/classic/pawns.h"

struct ClassicState {
  Move killers[MAX_PLY];
  int32_t history[14][64];
  EvalCache evals;
  PawnCache ownPawns;  // a helper's; the main thread evaluates with the game's
  int32_t alpha, beta;
};
