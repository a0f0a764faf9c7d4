// What the term code shares: the running sum that also writes the trace,
// and colour-relative geometry.
#pragma once
#include "board/position.h"
#include "eval/fill.h"
#include "eval/modern/trace.h"
#include "eval/modern/weights.h"

// The sum of the terms seen so far, white minus black; with TRACE each
// weight's count goes to the trace as well.
struct TermSum {
  Score score;
  ModernTrace* trace;
};

template <bool TRACE, int C>
__attribute__((always_inline)) inline void AddTerm(TermSum& t, int index, int n = 1) {
  const int signedN = C == WHITE ? n : -n;
  // Packed halves add modulo 2^32; in unsigned arithmetic a set-up with
  // dozens of one piece wraps instead of overflowing.
  t.score = (Score)((uint32_t)t.score + (uint32_t)signedN * (uint32_t)MODERN_WEIGHTS[index]);
  if (TRACE) t.trace->coef[index] = (int16_t)(t.trace->coef[index] + signedN);
}

// Piece-square tables hold files a-d; e-h read them mirrored.
inline int HalfSquare(int sq) {
  const int f = Col(sq);
  return Row(sq) * 4 + (f < 4 ? f : 7 - f);
}

constexpr Bitboard DARK_SQUARES = 0x55AA55AA55AA55AAULL;  // a1's colour
constexpr Bitboard FILE_A_BB = 0x8080808080808080ULL;
inline Bitboard FileBB(int f) { return FILE_A_BB >> f; }

// Rank 1 of the colour is 0, its promotion rank 7.
template <int C> inline int RelativeRank(int sq) { return C == WHITE ? 7 - Row(sq) : Row(sq); }
// The square seen from white's side of the board.
template <int C> inline int RelativeSquare(int sq) { return C == WHITE ? sq : sq ^ 56; }
template <int C> inline Bitboard PushOne(Bitboard b) { return C == WHITE ? ShiftNorth(b) : ShiftSouth(b); }
template <int C> constexpr int FORWARD = C == WHITE ? -8 : 8;

template <int C> inline Bitboard PawnAttacksOf(Bitboard pawns) {
  const Bitboard ahead = PushOne<C>(pawns);
  return ShiftEast(ahead) | ShiftWest(ahead);
}

template <bool TRACE, int C>
__attribute__((always_inline)) inline void AddPsqt(TermSum& sum, int kind, int sq) {
  AddTerm<TRACE, C>(sum, W_PSQT + ((kind >> 1) - 1) * 32 + HalfSquare(RelativeSquare<C>(sq)));
}
