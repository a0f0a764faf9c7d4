// The time manager: a move's budget from the clock the interface gives, and
// the running search's clock with the rules for starting another iteration:
// the design's three-quarter rule (the classic style, and any fixed time per
// move) and the modern style's own.
#pragma once
#include <cstdint>

// The design's budget from the remaining time and the game ply (console).
int32_t TimeForMove(int32_t remaining, int32_t ply);
// The budget for both protocols, in ms: a share of the remaining time over
// the moves to go (0: sudden death, an estimate from the game ply) plus the
// increment; kept under a fixed fraction of the clock less a margin for
// lag (a larger one for the last move of a session), and never below 1 ms.
int32_t TimeBudget(int32_t remaining, int32_t increment, int32_t movesToGo, int32_t ply);
// How a budget of TimeBudget is spent (TIME_... of search/limits.h): the
// last move of a session has no later move to save time for, and takes its
// budget as a fixed time.
int32_t TimeUseFor(int32_t movesToGo);
// A fixed time per move held inside the clock it is played from, with the
// same margin for lag.
int32_t FixedBudget(int32_t fixed, int32_t remaining);

struct TimeManager {
  int32_t start;   // the millisecond clock when the search's clock started
  int32_t budget;  // the hard limit: the poll stops a timed search there
  int32_t use;     // TIME_...: the rule for another iteration before it
};

// The running search's clock: one search runs at a time, its main thread
// reads it, and the front end starts it again when a ponder search becomes
// the engine's own (that happens inside the main thread's poll).
extern TimeManager searchClock;

void StartClock(TimeManager* clock, int32_t budget, int32_t use);
// Milliseconds since the clock started.
int32_t ElapsedMs(const TimeManager* clock);
bool OutOfTime(const TimeManager* clock);
// The design's rule: no new iteration after three quarters of the budget.
bool PastThreeQuarters(const TimeManager* clock);
// The modern rule: a soft share of the budget, smaller the more iterations
// in a row kept the best move, larger when the last score fell. A mate
// found is no reason to stop: reductions and pruning may hide a shorter one.
bool PastModernShare(const TimeManager* clock, int stableIterations, int scoreChange);
