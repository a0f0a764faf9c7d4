// The pawn-structure cache: one entry per pawn structure, keyed by the high
// half of the position's hash.
#pragma once
#include "board/types.h"

struct Position;

// One cache line per entry.
struct alignas(64) PawnEntry {
  uint32_t key;
  int32_t score;              // white minus black
  Bitboard passed;            // passed pawns of both colours
  Bitboard weak[2];           // no own pawn beside or diagonally behind
  Bitboard neverAttacked[2];  // squares no pawn of that colour can ever attack
  int8_t shelter[2][8];       // each king's pawn cover, by the king's file
};
static_assert(sizeof(PawnEntry) == 64, "a pawn entry is one cache line");

// A pawn cache: each search thread has its own; pawnCache is the game's
// (the main search thread, the evaluation command), sized with the main hash.
struct PawnCache {
  PawnEntry* table;
  int32_t entries;
  // See PawnIndex.
  uint64_t reciprocal;
};
extern PawnCache pawnCache;

// What one entry counts for in the size arithmetic and the size line; the
// entry itself has since become smaller, the entry counts stay as they were.
const int PAWN_ENTRY_BYTES = 168;

// The pawn cache's share of a hash size in megabytes: its entry count (0
// when too many to count), and the count of the smallest size, 1 MB.
int32_t PawnEntriesFor(int32_t megabytes);
const int32_t PAWN_MIN_ENTRIES = 312;

// The table is sized with the main hash (AllocHash, ResizeHash). Resizing
// releases it and takes it zero-filled; false, with no table, when the
// memory cannot be had, and then UseSparePawnTable gives the smallest one
// from static storage.
bool ResizePawnTable(int32_t megabytes);
void UseSparePawnTable();
void ReleasePawnTable();

// The pawn piece-square table, by square from white's side.
inline constexpr int PST_PAWN[64] = {
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 2, 2, 2, 2, 0, 0,
  0, 2, 4, 6, 6, 4, 2, 0,
  0, 2, 6, 8, 8, 6, 2, 0,
  0, 2, 6, 6, 6, 6, 2, 0,
  0, 2, 2, 2, 2, 2, 2, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
};

// Fills entry from the pawns of pos alone.
void EvaluatePawns(const Position* pos, PawnEntry* entry);

// The remainder of a key by the entry count without a division (the high
// half of reciprocal * key, taken mod 2^64, times the count), exact for every
// 32-bit key and count. The table sets the reciprocal whenever it is sized.
void SetPawnEntries(PawnCache* cache, int32_t entries);

inline uint32_t PawnIndex(const PawnCache* cache, uint32_t key) {
  const uint64_t low = cache->reciprocal * key;
  return (uint32_t)(((unsigned __int128)low * (uint32_t)cache->entries) >> 64);
}

// A search thread's own cache of entries, zero-filled with the pawnless
// slot preset; false, with no table, when the memory cannot be had.
bool AllocPawnCache(PawnCache* cache, int32_t entries);
void FreePawnCache(PawnCache* cache);
// Every entry forgotten; the pawnless slot keeps its preset key.
void ClearPawnCache(PawnCache* cache);

// The entry of a position with this pawn key, refilled when it holds
// another structure.
inline PawnEntry* ProbePawns(PawnCache* cache, const Position* pos, uint32_t key) {
  PawnEntry* e = &cache->table[PawnIndex(cache, key)];
  if (e->key != key) EvaluatePawns(pos, e);
  return e;
}
