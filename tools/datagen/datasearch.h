// The generator's one door into the search: every call the self-play makes
// goes through these three functions, so that a change of the search's
// interface is a change here alone.
#pragma once
#include <cstdint>

#include "board/types.h"

struct Position;

// The evaluation the games are played with: the modern style's
// hand-written one, or the network in use (the embedded net or -net's).
enum { DATA_EVAL_HAND = 0, DATA_EVAL_NET = 1 };

// Per move: a node count and a depth, 0 for none; the search stops at the
// first it reaches (node counts are checked every 1024 nodes).
struct DataSearchLimits {
  int64_t nodes;
  int32_t depth;
};

struct DataSearchResult {
  Move move;  // 0 only when there is no legal move
  int32_t score;  // centipawns or a mate score, side to move's view
  bool scored;    // false when not even the first iteration finished
};

// Sets up the modern style, one thread, no input, hash tables of hashMb
// megabytes and the evaluation. Once per process, after the start-up tables
// and, for the network, after the net is loaded.
void InitDataSearch(int32_t hashMb, int32_t eval);
// Forgets all a game's searches learnt: the next game plays as from a fresh start.
void ResetDataSearch();
// Searches pos within the limits; pos is left as it was.
DataSearchResult SearchForData(Position* pos, const DataSearchLimits& limits);
