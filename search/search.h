// Chief header of the search: the one driver, and what it leaves behind.
#pragma once
#include "search/limits.h"
#include "search/report.h"
#include "search/shared.h"
#include "search/tt.h"

struct Position;

struct SearchResult {
  // The move to play: the best of the last finished iteration, else the best
  // the unfinished one has found, else the first legal move the root may
  // play; 0 only when there is no legal move or the search was aborted.
  Move best;
  // Of the last iteration that finished with a move (0 when none did); a
  // lower bound when that one failed high.
  int32_t score;
  int32_t depth;
  int64_t nodes;  // over every thread
};

// The one iterative-deepening driver: searches a private copy of pos within
// the limits, in the style the options set (read once, here), on as many
// threads as they say (one for a bench search), telling events what it does.
// pos is not changed and the move is not played.
SearchResult RunSearch(const Position* pos, const SearchLimits* limits, const SearchEvents* events);
// The reply the last search expects to its move best on pos (legal there),
// or 0; pos is left as it was.
Move ExpectedReply(Position* pos, Move best);
