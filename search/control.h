// The record the front-end and the search share: budget, MultiPV count,
// kind of search, stop request, counters, start time and best line.
#pragma once
#include "board/types.h"

enum { MODE_ANALYZE = 1, MODE_THINK = 2, MODE_EPD = 3, MODE_BENCH = 4 };
enum { STOP_NONE = 0, STOP_ABORT = 1, STOP_MOVE = 2 };

struct SearchControl {
  int32_t timeLimit;
  int32_t multiPV;
  int32_t mode;
  int32_t stop;
  // 64-bit: a long analysis passes two billion nodes.
  int64_t nodes;
  int64_t qnodes;
  int32_t startTime;
  int32_t iterDepth;
  // The driver stops after an iteration of this depth ends inside its window
  // (0: no limit).
  int32_t depthLimit;
  Move bestLine[MAX_PLY];
  int32_t bestLineLength;
};

extern SearchControl searchControl;

const int32_t INFINITE_TIME = 86400000;

// Budget for one move from the remaining time and the game ply.
int32_t TimeForMove(int32_t remaining, int32_t ply);
// Milliseconds since startTime.
int32_t ElapsedMs();
// Sets stop = STOP_MOVE once the budget is used up while thinking.
void ClockTest();
