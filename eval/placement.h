// What an evaluation cache's slot holds to know its position: the key, and
// beside it the occupancy and white's men. The key's piece half has too few
// bits to tell positions of one pawn structure apart alone; with the men a
// match is sure. An empty slot holds no men, and every position evaluated
// has its kings.
#pragma once
#include "board/position.h"

struct Placement {
  uint64_t key;
  Bitboard occupied;
  Bitboard white;
};

inline bool SamePlacement(const Placement& p, const Position* pos) {
  return p.key == pos->hash && p.occupied == ~pos->bitboards[NOPIECE] &&
         p.white == pos->bitboards[14 + WHITE];
}

inline void SetPlacement(Placement* p, const Position* pos) {
  p->key = pos->hash;
  p->occupied = ~pos->bitboards[NOPIECE];
  p->white = pos->bitboards[14 + WHITE];
}
