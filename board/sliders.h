// Slider attack sets for any occupancy, by multiply-and-shift lookup: the
// blockers on a piece's rays, times a per-square multiplier, index a table of
// the squares the piece reaches. Built once by InitBitboards.
#pragma once
#include "board/types.h"

struct SliderTable {
  Bitboard mask;     // the squares whose occupancy matters (rays without their ends)
  Bitboard magic;    // multiplier that packs the masked blockers into an index
  Bitboard* attacks; // this square's slice of the shared table
  int shift;         // 64 minus the index width
};

extern SliderTable BISHOP_TABLE[64];
extern SliderTable ROOK_TABLE[64];

// Called by InitBitboards after the rays are built.
void InitSliderTables();

// The squares a bishop (rook) on sq reaches with the given pieces on the
// board: every square up to and including the first piece on each ray.
inline Bitboard BishopAttacks(unsigned sq, Bitboard occupied) {
  const SliderTable& t = BISHOP_TABLE[sq];
  return t.attacks[((occupied & t.mask) * t.magic) >> t.shift];
}
inline Bitboard RookAttacks(unsigned sq, Bitboard occupied) {
  const SliderTable& t = ROOK_TABLE[sq];
  return t.attacks[((occupied & t.mask) * t.magic) >> t.shift];
}
inline Bitboard QueenAttacks(unsigned sq, Bitboard occupied) {
  return BishopAttacks(sq, occupied) | RookAttacks(sq, occupied);
}
