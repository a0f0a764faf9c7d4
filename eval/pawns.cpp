#include "eval/pawns.h"

#include "board/position.h"
#include "search/tt.h"

const int PST_PAWN[64] = {
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 2, 2, 2, 2, 0, 0,
  0, 2, 4, 6, 6, 4, 2, 0,
  0, 2, 6, 8, 8, 6, 2, 0,
  0, 2, 6, 6, 6, 6, 2, 0,
  0, 2, 2, 2, 2, 2, 2, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
};

namespace {

inline Bitboard Widen(Bitboard b) { return b | ShiftEast(b) | ShiftWest(b); }

template <int C> inline Bitboard Forward(Bitboard b) { return C == WHITE ? ShiftNorth(b) : ShiftSouth(b); }

// The squares strictly in front of the pawns of colour C, on their files.
template <int C> inline Bitboard FrontSpan(Bitboard b) {
  b = Forward<C>(b);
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

constexpr int DOUBLED_PAWN = -12;  // paid by every pawn with an own pawn in front
constexpr int WEAK_PAWN = -5;

// One colour's share of the entry; the score is returned from its side.
template <int C> int PawnsOf(Bitboard own, Bitboard enemy, PawnEntry* e) {
  constexpr int T = C ^ 1;
  int score = 0;
  int* rear = e->rearRow[C];
  for (int k = 0; k < 10; k++) rear[k] = C == WHITE ? 0 : 7;
  for (Bitboard b = own; b;) {
    const int s = PopSquare(b);
    score += PST_PAWN[C == WHITE ? s : s ^ 56];
    int& r = rear[Col(s) + 1];
    if (C == WHITE ? Row(s) > r : Row(s) < r) r = Row(s);
  }
  const Bitboard ahead = Forward<C>(own);
  const Bitboard front = FrontSpan<C>(own);
  e->pawnAttacks[C] = ShiftEast(ahead) | ShiftWest(ahead);
  e->neverAttacked[C] = ~(ShiftEast(front) | ShiftWest(front));
  // No enemy pawn ahead on the pawn's own or a neighbouring file.
  e->passed |= own & ~Widen(FrontSpan<T>(enemy));
  // The pawns with an own pawn in front: all but the foremost of each file.
  score += DOUBLED_PAWN * PopCount(own & FrontSpan<T>(own));
  // No own pawn beside or diagonally behind.
  const Bitboard beside = ShiftEast(own) | ShiftWest(own);
  e->weak[C] = own & ~(beside | Forward<C>(beside));
  score += WEAK_PAWN * PopCount(e->weak[C]);
  return score;
}

}  // namespace

void EvaluatePawns(const Position* pos, PawnEntry* e) {
  const Bitboard wp = pos->bitboards[WP], bp = pos->bitboards[BP];
  e->key = (uint32_t)(pos->hash >> 32);
  e->passed = 0;
  const int white = PawnsOf<WHITE>(wp, bp, e);
  const int black = PawnsOf<BLACK>(bp, wp, e);
  e->score = white - black;
}

PawnIndexer pawnIndexer = {0, 0};

void SetPawnDivisor(uint32_t divisor) {
  pawnIndexer.divisor = divisor;
  pawnIndexer.reciprocal = divisor ? ~0ULL / divisor + 1 : 0;
}
