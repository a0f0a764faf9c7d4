/*
 * Turns a run-time side into the early-exit template test, or gathers all of that side's attackers
 * into one set.
 */
#include "board/attacks.h"

int IsAttacked(const Position* pos, int sq, int side) {
  return side == WHITE ? IsAttackedBy<WHITE>(pos, sq) : IsAttackedBy<BLACK>(pos, sq);
}

Bitboard AttackersOf(const Position* pos, int sq, int side) {
  const Bitboard* bb = pos->bitboards;
  const Bitboard occupied = ~bb[NOPIECE];
  const Bitboard queens = bb[WQ | side];
  // Looks outward from sq: a pawn of the other colour there would attack exactly the squares from
  // which this side's pawns attack sq.
  return (BB_PAWN_ATTACKS[1 - side][sq] & bb[WP | side]) |
         (BB_KNIGHT_ATTACKS[sq] & bb[WN | side]) |
         (BB_KING_ATTACKS[sq] & bb[WK | side]) |
         (BishopAttacks(sq, occupied) & (bb[WB | side] | queens)) |
         (RookAttacks(sq, occupied) & (bb[WR | side] | queens));
}
