// The pawn-structure cache: one entry per pawn structure, keyed by the high
// half of the position's hash.
#pragma once
#include "board/types.h"

struct Position;

struct PawnEntry {
  uint32_t key;
  Bitboard passed;            // passed pawns of both colours
  Bitboard weak[2];           // no own pawn beside or diagonally behind
  Bitboard pawnAttacks[2];
  Bitboard neverAttacked[2];  // squares no pawn of that colour can ever attack
  int32_t rearRow[2][10];     // per file slot (file + 1); slots 0 and 9 are sentinels
  int32_t score;              // white minus black
};

// The table's memory belongs to the hash sizing code (search/tt).
extern PawnEntry* pawnTable;

extern const int PST_PAWN[64];

// Fills entry from the pawns of pos alone.
void EvaluatePawns(const Position* pos, PawnEntry* entry);
// The entry of pos, refilled when it holds another structure.
PawnEntry* ProbePawns(const Position* pos);
