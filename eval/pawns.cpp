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

static inline Bitboard Widen(Bitboard b) { return b | ShiftEast(b) | ShiftWest(b); }

void EvaluatePawns(const Position* pos, PawnEntry* e) {
  const Bitboard wp = pos->bitboards[WP], bp = pos->bitboards[BP];
  e->key = (uint32_t)(pos->hash >> 32);
  e->passed = 0;
  e->weak[WHITE] = e->weak[BLACK] = 0;
  e->neverAttacked[WHITE] = e->neverAttacked[BLACK] = ~0ULL;
  for (int k = 0; k < 10; k++) {
    e->rearRow[WHITE][k] = 0;
    e->rearRow[BLACK][k] = 7;
  }
  e->pawnAttacks[WHITE] = ShiftEast(ShiftNorth(wp)) | ShiftWest(ShiftNorth(wp));
  e->pawnAttacks[BLACK] = ShiftEast(ShiftSouth(bp)) | ShiftWest(ShiftSouth(bp));
  int score = 0;

  for (Bitboard b = wp; b;) {
    int s = PopSquare(b);
    score += PST_PAWN[s];
    int& rear = e->rearRow[WHITE][Col(s) + 1];
    if (Row(s) > rear) rear = Row(s);
    if (!(Widen(BB_NORTH[s]) & bp)) e->passed |= BB_SINGLE[s];
    // Only the rear pawn of a doubled pair pays.
    if (BB_NORTH[s] & wp) score -= 12;
    Bitboard side = ShiftEast(BB_SINGLE[s]) | ShiftWest(BB_SINGLE[s]);
    if (!((side | ShiftSouth(side)) & wp)) {
      score -= 5;
      e->weak[WHITE] |= BB_SINGLE[s];
    }
    e->neverAttacked[WHITE] &= ~(ShiftEast(BB_NORTH[s]) | ShiftWest(BB_NORTH[s]));
  }

  for (Bitboard b = bp; b;) {
    int s = PopSquare(b);
    score -= PST_PAWN[FLIP[s]];
    int& rear = e->rearRow[BLACK][Col(s) + 1];
    if (Row(s) < rear) rear = Row(s);
    if (!(Widen(BB_SOUTH[s]) & wp)) e->passed |= BB_SINGLE[s];
    if (BB_SOUTH[s] & bp) score += 12;
    Bitboard side = ShiftEast(BB_SINGLE[s]) | ShiftWest(BB_SINGLE[s]);
    if (!((side | ShiftNorth(side)) & bp)) {
      score += 5;
      e->weak[BLACK] |= BB_SINGLE[s];
    }
    e->neverAttacked[BLACK] &= ~(ShiftEast(BB_SOUTH[s]) | ShiftWest(BB_SOUTH[s]));
  }
  e->score = score;
}

PawnIndexer pawnIndexer = {0, 0};

void SetPawnDivisor(uint32_t divisor) {
  pawnIndexer.divisor = divisor;
  pawnIndexer.reciprocal = divisor ? ~0ULL / divisor + 1 : 0;
}
