// Front-end state: the game position, the force flag, the engine's clock
// and pondering, and the output form (kept by the output layer). One per
// process: there is one game.
#pragma once
#include <cstdint>

#include "board/types.h"
#include "shell/mode.h"

struct Position;

extern Position* gamePosition;
extern bool forceMode;
// Pondering allowed: the UCI option Ponder, xboard's "hard" and "easy".
extern bool ponderOn;
// The budget of the engine's next move in ms, as the clock commands ("time",
// "level", "st", "go" with a clock, "epdtest") left it.
extern int32_t moveBudget;
// How the search spends it (TIME_... of search/limits.h): "st" fixes it,
// "movetime" takes it whole.
extern int32_t budgetUse;
// Milliseconds the interface loses in passing a move on (the Move Overhead
// option): taken off the budget of every move the engine plays.
extern int32_t moveOverhead;
const int32_t DEFAULT_MOVE_OVERHEAD = 10;

// The engine's think in progress. Its answer may wait for "stop" (UCI's
// "go infinite" and "go ponder"); a ponder search has no clock until the
// hit, which gives it budget from then on; xboard's expects reply, and hit
// tells whether it came.
struct PonderState {
  bool answerWaits;
  bool pondering;
  int32_t budget;
  Move expected;
  bool hit;
};
extern PonderState ponder;
