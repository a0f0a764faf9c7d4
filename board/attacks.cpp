#include "board/attacks.h"

#include "board/position.h"

int IsAttacked(const Position* pos, int sq, int side) {
  const Bitboard* bb = pos->bitboards;
  if (BB_PAWN_ATTACKS[1 - side][sq] & bb[WP | side]) return 1;
  if (pos->count[WN | side] && (BB_KNIGHT_ATTACKS[sq] & bb[WN | side])) return 1;
  if (BB_KING_ATTACKS[sq] & bb[WK | side]) return 1;
  const Bitboard occupied = ~bb[NOPIECE];
  if (pos->count[WB | side] + pos->count[WQ | side]) {
    Bitboard candidates = (bb[WB | side] | bb[WQ | side]) & BB_BISHOP_ATTACKS[sq];
    while (candidates) {
      int t = PopSquare(candidates);
      if (!(BB_BETWEEN[t][sq] & occupied)) return 1;
    }
  }
  if (pos->count[WR | side] + pos->count[WQ | side]) {
    Bitboard candidates = (bb[WR | side] | bb[WQ | side]) & BB_ROOK_ATTACKS[sq];
    while (candidates) {
      int t = PopSquare(candidates);
      if (!(BB_BETWEEN[t][sq] & occupied)) return 1;
    }
  }
  return 0;
}

Bitboard AttackersOf(const Position* pos, int sq, int side) {
  const Bitboard* bb = pos->bitboards;
  const Bitboard occupied = ~bb[NOPIECE];
  Bitboard result = (BB_PAWN_ATTACKS[1 - side][sq] & bb[WP | side]) |
                    (BB_KNIGHT_ATTACKS[sq] & bb[WN | side]) |
                    (BB_KING_ATTACKS[sq] & bb[WK | side]);
  Bitboard candidates = (bb[WB | side] | bb[WQ | side]) & BB_BISHOP_ATTACKS[sq];
  while (candidates) {
    int t = PopSquare(candidates);
    if (!(BB_BETWEEN[t][sq] & occupied)) result |= BB_SINGLE[t];
  }
  candidates = (bb[WR | side] | bb[WQ | side]) & BB_ROOK_ATTACKS[sq];
  while (candidates) {
    int t = PopSquare(candidates);
    if (!(BB_BETWEEN[t][sq] & occupied)) result |= BB_SINGLE[t];
  }
  return result;
}
