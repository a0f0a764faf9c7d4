// One search's limits: what a "go", a console command, the EPD runner or
// the bench asks of it. Made before the search starts and never changed
// while it runs; every thread reads it.
#pragma once
#include <cstdint>

#include "board/types.h"

// MODE_BENCH: a search that never reads input and that the clock never stops.
enum { MODE_ANALYZE = 1, MODE_THINK = 2, MODE_EPD = 3, MODE_BENCH = 4 };

// More root moves than any position has.
const int MAX_SEARCH_MOVES = 256;
// A budget that no search reaches: a day.
const int32_t INFINITE_TIME = 86400000;
// How a timed search spends its budget, which the poll ends it at in any
// case. TIME_GAME: the style's own rule; TIME_FIXED: a fixed time per move
// ("st", the last move of a session), the design's rule in both styles, no
// new iteration after three quarters of it; TIME_WHOLE: "movetime", the
// whole budget.
enum { TIME_GAME = 0, TIME_FIXED = 1, TIME_WHOLE = 2 };
// The deepest iteration.
const int LAST_ITERATION = 63;

struct SearchLimits {
  int32_t mode;
  // Milliseconds for the move; the clock stops a game or an EPD search there.
  int32_t budget;
  int32_t timeUse;  // TIME_...
  // 0 = none: the deepest iteration, the node count over all threads (seen
  // every 1024 nodes of the main thread) and the longest mate, in moves,
  // worth ending on.
  int32_t depth;
  int64_t nodes;
  int32_t mate;
  // The root searches only these moves when there are any.
  int32_t searchMoveCount;
  Move searchMoves[MAX_SEARCH_MOVES];
  // Every root move gets an exact score, as with several lines.
  bool allLines;
  // No helper threads.
  bool oneThread;
  // The modern style, whatever the option says.
  bool modernStyle;
  // The modern style's hand-written evaluation, whatever Use NNUE says.
  bool handEval;
};

// Limits of a search in mode with budget and no other limit.
SearchLimits LimitsFor(int mode, int32_t budget);
// True when the root may search m (every move unless "searchmoves" named some).
bool IsSearchMove(const SearchLimits* limits, Move m);
