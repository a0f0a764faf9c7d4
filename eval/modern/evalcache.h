// The modern evaluation's per-thread memory: a pawn-structure cache and one
// of whole evaluations. Each search thread owns one; the evaluation writes
// nothing else.
#pragma once
#include "board/position.h"
#include "eval/modern/score.h"
#include "eval/placement.h"

// The key of the pawn structure alone.
inline uint64_t ModernPawnKey(const Position* pos) { return pos->pawnhash; }

// What the pawns alone decide, for both colours.
struct ModernPawnEntry {
  uint64_t key;
  Score score;              // white minus black
  uint8_t used;
  uint8_t openFiles[2];     // bit f set: no pawn of that colour on file f
  Bitboard passed[2];
  Bitboard attacks[2];      // squares the pawns attack now
  Bitboard attackSpan[2];   // squares the pawns can ever attack, advancing
};

const int MODERN_PAWN_ENTRIES = 1 << 13;  // a power of two
static_assert(sizeof(ModernPawnEntry) == 64, "a pawn entry is one cache line");

// A whole evaluation, for the side to move.
struct ModernEvalEntry {
  Placement placement;
  int32_t score;
};

// Small enough to stay in the second-level cache: a slot from further away
// costs more time than the terms it saves.
const int MODERN_EVAL_ENTRIES = 1 << 11;  // a power of two

// Over half a megabyte: allocate it (new, or static storage), never on the stack.
struct ModernEvalCache {
  ModernPawnEntry pawns[MODERN_PAWN_ENTRIES];
  ModernEvalEntry evals[MODERN_EVAL_ENTRIES];
};

void ClearModernEvalCache(ModernEvalCache* cache);
