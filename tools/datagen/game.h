// One self-play game of the generator: its opening, the searches, the
// records it keeps and the result they are labelled with.
#pragma once
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/datagen/adjudicate.h"
#include "tools/datagen/datasearch.h"
#include "tools/datagen/record.h"

struct Book;

struct GameParams {
  DataSearchLimits limits;
  int32_t randomMin, randomMax;  // random plies after the book line, uniformly
  int32_t skipPlies;             // no record of a position before this game ply
  uint64_t seed;
  AdjudicationRules rules;
};

// Why a searched position gives no record.
enum {
  KEEP = 0, SKIP_EARLY, SKIP_CHECK, SKIP_TACTICAL, SKIP_MATE, SKIP_UNSCORED,
  KEEP_COUNT
};
extern const char* const KEEP_NAME[KEEP_COUNT];

struct GameOutcome {
  int32_t result;  // RESULT_*
  int32_t ending;  // END_*; END_NONE when the game was stopped
  int32_t plies;   // plies played from the book position, random ones included
};

// Whether the position searched at game ply, with the search's answer,
// gives a record: quiet (not in check, no capture or promotion as the best
// move), a score that is no mate, and not too early in the game.
int KeepVerdict(const Position* pos, const DataSearchResult& s, int ply, int skipPlies);
// Plays game number game of the seed from the book and appends its records,
// labelled with its result, to *records. With trace, one line per searched
// position: its FEN, the move, the score and the verdict. stop is read
// before every move: once set, the game is dropped and nothing appended.
GameOutcome PlayGame(const GameParams& p, const Book& book, uint64_t game,
                     std::vector<DataRecord>* records, FILE* trace,
                     const volatile sig_atomic_t* stop);
