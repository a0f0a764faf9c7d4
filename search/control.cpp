#include "search/control.h"

#include "shell/clock.h"

SearchControl searchControl = {2000, 1, 0, STOP_NONE, 0, 0, 0, 0, {0}, 0, 0, 0, 0, 0, 0, {0},
                               DEFAULT_MOVE_OVERHEAD, 0, 0};

namespace {

// Kept back from every budget for the interface's lag and our own start-up.
const int64_t LAG_MARGIN = 50;
// Never more than this share of the clock on one move.
const int64_t MAX_SHARE_DIVISOR = 3;
// A session longer than this is budgeted as this long.
const int64_t MAX_MOVES_TO_GO = 50;

int64_t Floor0(int64_t v) { return v < 0 ? 0 : v; }

int64_t MarginOf(int64_t left) { return left / 10 < LAG_MARGIN ? left / 10 : LAG_MARGIN; }

}  // namespace

SearchHooks searchHooks = {ClockTest, nullptr};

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
  int64_t cap = usable / MAX_SHARE_DIVISOR;
  if (budget > cap) budget = cap;
  if (budget > INFINITE_TIME) budget = INFINITE_TIME;
  return budget < 1 ? 1 : (int32_t)budget;
}

int32_t FixedBudget(int32_t fixed, int32_t remaining) {
  int64_t left = Floor0(remaining);
  int64_t usable = left - MarginOf(left);
  int64_t budget = fixed < usable ? fixed : usable;
  return budget < 1 ? 1 : (int32_t)budget;
}

void ClearSearchLimits() {
  SearchControl& sc = searchControl;
  sc.depthLimit = 0;
  sc.nodeLimit = 0;
  sc.mateLimit = 0;
  sc.waitForStop = 0;
  sc.searchMoveCount = 0;
}

bool IsSearchMove(Move m) {
  const SearchControl& sc = searchControl;
  if (sc.searchMoveCount == 0) return true;
  for (int i = 0; i < sc.searchMoveCount; i++)
    if (sc.searchMoves[i] == m) return true;
  return false;
}

int32_t ElapsedMs() {
  // Unsigned difference: no overflow when the clock wraps.
  return (int32_t)((uint32_t)GetMilliseconds() - (uint32_t)searchControl.startTime);
}

void ClockTest() {
  SearchControl& sc = searchControl;
  if (sc.mode != MODE_THINK && sc.mode != MODE_EPD) return;
  if (ElapsedMs() >= sc.timeLimit) sc.stop = STOP_MOVE;
  if (sc.nodeLimit > 0 && sc.nodes + sc.qnodes >= sc.nodeLimit) sc.stop = STOP_MOVE;
}
