#include "search/timeman.h"

#include "search/limits.h"
#include "shell/clock.h"

namespace {

// Kept back from every budget for the interface's lag and our own start-up.
const int64_t LAG_MARGIN = 50;
// Never more than this share of the clock on one move,
const int64_t MAX_SHARE_DIVISOR = 3;
// but the last move of a session may take this much, per cent: what is
// left covers the lag the margin missed and a slow stop.
const int64_t LAST_MOVE_SHARE = 80;
// A session longer than this is budgeted as this long.
const int64_t MAX_MOVES_TO_GO = 50;
// The modern share, per mille of the budget, by how many iterations in a
// row kept the best move.
const int STABILITY_SHARE[] = {750, 620, 540, 480, 420};
const int STABLE_STEPS = sizeof STABILITY_SHARE / sizeof STABILITY_SHARE[0];

int64_t Floor0(int64_t v) { return v < 0 ? 0 : v; }

int64_t MarginOf(int64_t left) { return left / 10 < LAG_MARGIN ? left / 10 : LAG_MARGIN; }

}  // namespace

TimeManager searchClock = {0, INFINITE_TIME, TIME_GAME};

int32_t TimeForMove(int32_t remaining, int32_t ply) {
  // A set-up position may carry a negative move number: never divide by
  // zero or by a negative count.
  if (ply < 0) ply = 0;
  return remaining / (ply / 4 + 20);
}

int32_t TimeBudget(int32_t remaining, int32_t increment, int32_t movesToGo, int32_t ply) {
  int64_t left = Floor0(remaining);
  int64_t inc = Floor0(increment);
  int64_t usable = left - MarginOf(left);
  // Sudden death: with an increment every move brings time back, so a flat
  // share is safe; without one the share shrinks as the game goes on.
  int64_t moves;
  if (movesToGo > 0)
    moves = movesToGo < MAX_MOVES_TO_GO ? movesToGo : MAX_MOVES_TO_GO;
  else
    moves = inc > 0 ? 20 : Floor0(ply) / 4 + 20;
  int64_t budget = usable / moves + inc;
  int64_t cap = movesToGo == 1 ? usable * LAST_MOVE_SHARE / 100 : usable / MAX_SHARE_DIVISOR;
  if (budget > cap) budget = cap;
  if (budget > INFINITE_TIME) budget = INFINITE_TIME;
  return budget < 1 ? 1 : (int32_t)budget;
}

int32_t TimeUseFor(int32_t movesToGo) { return movesToGo == 1 ? TIME_FIXED : TIME_GAME; }

int32_t FixedBudget(int32_t fixed, int32_t remaining) {
  int64_t left = Floor0(remaining);
  int64_t usable = left - MarginOf(left);
  int64_t budget = fixed < usable ? fixed : usable;
  return budget < 1 ? 1 : (int32_t)budget;
}

void StartClock(TimeManager* clock, int32_t budget, int32_t use) {
  clock->start = GetMilliseconds();
  clock->budget = budget;
  clock->use = use;
}

int32_t ElapsedMs(const TimeManager* clock) {
  // Unsigned difference: no overflow when the clock wraps.
  return (int32_t)((uint32_t)GetMilliseconds() - (uint32_t)clock->start);
}

bool OutOfTime(const TimeManager* clock) { return ElapsedMs(clock) >= clock->budget; }

bool PastThreeQuarters(const TimeManager* clock) {
  return ElapsedMs(clock) >= (int64_t)clock->budget * 3 / 4;
}

bool PastModernShare(const TimeManager* clock, int stableIterations, int scoreChange) {
  const int steps = stableIterations < STABLE_STEPS ? stableIterations : STABLE_STEPS - 1;
  int64_t share = STABILITY_SHARE[steps];
  if (scoreChange <= -60) share = share * 3 / 2;
  else if (scoreChange <= -25) share = share * 5 / 4;
  return ElapsedMs(clock) >= (int64_t)clock->budget * share / 1000;
}
