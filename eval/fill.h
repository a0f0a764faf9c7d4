// Pawn-set fills that both evaluations use.
#pragma once
#include "board/types.h"

// Every square from the set toward colour C's promotion rank, the set's own
// squares included.
template <int C> inline Bitboard FillForward(Bitboard b) {
  if (C == WHITE) {
    b |= b << 8;
    b |= b << 16;
    b |= b << 32;
  } else {
    b |= b >> 8;
    b |= b >> 16;
    b |= b >> 32;
  }
  return b;
}
