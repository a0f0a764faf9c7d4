// The record the front-end and the search share: budget, MultiPV count,
// kind of search, stop request, counters, start time and best line, and the
// limits a "go" may set for one search.
#pragma once
#include <atomic>

#include "board/types.h"

// MODE_BENCH: a search that never reads input and that the clock never stops.
enum { MODE_ANALYZE = 1, MODE_THINK = 2, MODE_EPD = 3, MODE_BENCH = 4 };
// STOP_RESTART: the analysed position changed; the analysis starts afresh.
// STOP_HELPERS: only while the main thread, its search over, waits for the
// helper threads to end theirs.
enum { STOP_NONE = 0, STOP_ABORT = 1, STOP_MOVE = 2, STOP_RESTART = 3, STOP_HELPERS = 4 };

// More root moves than any position has.
const int MAX_SEARCH_MOVES = 256;

// Written by the main thread only; the helper threads read stop, multiPV
// (both may change during a search) and the searchmoves.
struct SearchControl {
  int32_t timeLimit;
  std::atomic<int32_t> multiPV;
  int32_t mode;
  std::atomic<int32_t> stop;
  // 64-bit: a long analysis passes two billion nodes. The sum over the
  // search threads, as last handed over.
  int64_t nodes;
  int64_t qnodes;
  int32_t startTime;
  int32_t iterDepth;
  Move bestLine[MAX_PLY];
  int32_t bestLineLength;
  // Limits of one search, 0 = none: the deepest iteration, the node count
  // (seen at the input poll) and the longest mate, in moves, worth ending on.
  int32_t depthLimit;
  int64_t nodeLimit;
  int32_t mateLimit;
  // "go infinite": a search that ends by itself keeps its answer until
  // "stop" or "quit".
  int32_t waitForStop;
  // The root searches only these moves when there are any.
  int32_t searchMoveCount;
  Move searchMoves[MAX_SEARCH_MOVES];
  // Milliseconds the interface loses in passing a move on: taken off the
  // budget of every move the engine plays.
  int32_t moveOverhead;
  // "go ponder": the search has no clock until "ponderhit", which gives it
  // ponderBudget from that moment on.
  int32_t ponder;
  int32_t ponderBudget;
};

const int32_t DEFAULT_MOVE_OVERHEAD = 10;

extern SearchControl searchControl;

const int32_t INFINITE_TIME = 86400000;

// The design's budget from the remaining time and the game ply (console).
int32_t TimeForMove(int32_t remaining, int32_t ply);
// The budget for both protocols, in ms: a share of the remaining time over
// the moves to go (0: sudden death, an estimate from the game ply) plus the
// increment; kept under a fixed fraction of the clock less a margin for
// lag, and never below 1 ms.
int32_t TimeBudget(int32_t remaining, int32_t increment, int32_t movesToGo, int32_t ply);
// A fixed time per move held inside the clock it is played from, with the
// same margin for lag.
int32_t FixedBudget(int32_t fixed, int32_t remaining);
// Drops the depth, node, mate, wait and searchmoves limits.
void ClearSearchLimits();
// True when the root may search m (every move unless "searchmoves" named some).
bool IsSearchMove(Move m);
// Milliseconds since startTime.
int32_t ElapsedMs();
// Sets stop = STOP_MOVE once the budget or the node limit is used up in a
// timed search.
void ClockTest();

// The front-end's part in a running search, installed at start-up: poll runs
// every 1024 nodes (the clock test, then the commands waiting on input);
// wait, after a search that ended by itself but must not answer yet, reads
// and runs commands until one of them sets stop. Until they are installed a
// search watches only its own limits and never waits.
struct SearchHooks {
  void (*poll)();
  void (*wait)();
};
extern SearchHooks searchHooks;
