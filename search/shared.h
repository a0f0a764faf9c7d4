// What the threads of a search and the front end share besides the table:
// the stop request, and the best line of the last iteration that finished
// with a move, which outlives the search (the ponder move, the EPD judge).
// One per process: one search runs at a time, the front end's commands stop
// it and the front end reads its answer.
#pragma once
#include <atomic>

#include "board/types.h"

// STOP_RESTART: the analysed position changed; the analysis starts afresh.
// STOP_HELPERS: only while the main thread, its search over, waits for the
// helper threads to end theirs.
enum { STOP_NONE = 0, STOP_ABORT = 1, STOP_MOVE = 2, STOP_RESTART = 3, STOP_HELPERS = 4 };

struct BestLine {
  Move moves[MAX_PLY];
  int32_t length;
  // Of the iteration that left it (a lower bound when it failed high);
  // depth in plies.
  int32_t score;
  int32_t depth;
};

struct SearchShared {
  // Written by the main thread and the front end (from the main thread's
  // poll); every thread reads it at each move.
  std::atomic<int32_t> stop;
  // Written by the main thread only.
  BestLine best;
};

extern SearchShared searchShared;
