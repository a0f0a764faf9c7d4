// How a search meets the world outside it: whoever runs one (the front end,
// a tool) hands it these functions, and the search calls nothing else
// outside itself. It prints nothing and reads no input of its own; any slot
// may be null, and a search given none is silent.
#pragma once
#include <cstdint>

#include "board/types.h"

struct BestLine;
struct Position;
struct RootLine;

// A finished iteration of the main thread (or, for stopped, the last one).
struct IterationInfo {
  const Position* root;  // the search's copy of the root
  int32_t depth;         // the depth tried, in plies
  int32_t score;
  int32_t fail;          // ITERATION_... (search/style.h): a failed one is searched again
  int64_t nodes;         // over every thread, as last handed over
  int32_t elapsed;       // milliseconds on the search's clock
  int32_t selDepth;      // the deepest ply the main thread reached
  // Numbered 1 to ROOT_LINES; the first empty one ends them.
  const RootLine* rootLines;
  const BestLine* best;
  void* context;  // the events' own
};

struct SearchEvents {
  // Whatever the one who runs the search keeps for its iteration function.
  void* context;
  // The search starts on root, its own copy of the position.
  void (*begin)(const Position* root);
  // The main thread is about to search m, the root's number-th legal move.
  void (*rootMove)(Move m, int number, int32_t elapsed);
  // After each iteration of the main thread; true ends the search there.
  bool (*iteration)(const IterationInfo* info);
  // A search told to move stopped inside an iteration, after one had
  // finished: what its move rests on, the line of the last finished
  // iteration with the counts and the time at the stop.
  void (*stopped)(const IterationInfo* info);
  // Every 1024 nodes of the main thread of a search that reads input, after
  // the clock test: the commands waiting on input, which may stop it.
  void (*poll)(int mode);
};
