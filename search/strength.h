// Play at a limited strength (UCI_LimitStrength, UCI_Elo): the engine's
// game searches in the modern style, held to the level's nodes and depth on
// one thread, and now and then, at the level's rate, a plausible second
// choice among the root moves that score within the level's margin of the
// best.
#pragma once
#include <cstdint>

#include "search/levels.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/worker.h"

struct Position;
struct SearchResult;

// Of a root line, what the answer needs: the move and the reply it expects.
const int KEPT_PLIES = 8;

struct KeptLine {
  Move line[KEPT_PLIES];
  int32_t length;
  int32_t score;
};

// One search at a limited strength: the caller's limits tightened to the
// level, its events with the root lines of each finished iteration kept.
struct HumanPlay {
  StrengthLevel level;
  SearchLimits limits;
  SearchEvents events;
  const SearchEvents* outer;  // the caller's (may be null)
  uint64_t seed;
  bool mistake;  // this move may be a second choice
  int32_t depth;  // of the iteration the lines are from
  int32_t count;
  KeptLine lines[ROOT_LINES];
};

// Whether a search with these limits plays at the limited strength: the
// option is on and the search chooses the engine's move in a game (not an
// analysis, a test suite or the bench).
bool PlaysHumanStrength(const SearchLimits* limits);
// Readies h for a search of pos within limits, reporting to events: the
// driver then searches with h->limits and h->events.
void BeginHumanPlay(HumanPlay* h, const Position* pos, const SearchLimits* limits,
                    const SearchEvents* events);
// On a turn for a mistake, replaces the search's answer, and the best line
// the ponder move comes from, by a second choice when one is fit to play,
// and shows the line of that choice as the last (events' stopped).
void EndHumanPlay(const HumanPlay* h, const Position* pos, SearchResult* result);

// The parts, apart for the tests.
// A move's seed, from the root's key and the count of such moves before it.
uint64_t HumanSeed(uint64_t key, uint32_t count);
// Whether the seed makes the move a turn for a mistake at the level.
bool IsMistakeTurn(const StrengthLevel* level, uint64_t seed);
// The index of the second choice among count lines (in any order; best is
// the search's answer), or -1 for none: none when the best line is a mate
// either way; else a move other than best, not mated, at most margin below
// the best line, the nearer ones the likelier.
int ChooseSecondMove(const KeptLine* lines, int count, Move best, int margin, uint64_t seed);
