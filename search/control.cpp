#include "search/control.h"

#include "shell/clock.h"

SearchControl searchControl = {2000, 1, 0, STOP_NONE, 0, 0, 0, 0, 0, {0}, 0};

int32_t TimeForMove(int32_t remaining, int32_t ply) {
  // A set-up position may carry a negative move number: never divide by
  // zero or by a negative count.
  if (ply < 0) ply = 0;
  return remaining / (ply / 4 + 20);
}

int32_t ElapsedMs() {
  // Unsigned difference: no overflow when the clock wraps.
  return (int32_t)((uint32_t)GetMilliseconds() - (uint32_t)searchControl.startTime);
}

void ClockTest() {
  if (ElapsedMs() >= searchControl.timeLimit &&
      (searchControl.mode == MODE_THINK || searchControl.mode == MODE_EPD))
    searchControl.stop = STOP_MOVE;
}
