// Which pieces of a colour attack a square.
#pragma once
#include "board/types.h"
#include "board/position.h"

int IsAttacked(const Position* pos, int sq, int side);
Bitboard AttackersOf(const Position* pos, int sq, int side);

// IsAttacked for a colour fixed at compile time, inlined where every
// instruction counts (the legality test of MakeMove). Cheapest tests first; a
// slider kind costs a table lookup only when one of its pieces stands on a
// line through sq at all.
template <int side>
inline int IsAttackedBy(const Position* pos, unsigned sq) {
  const Bitboard* bb = pos->bitboards;
  if (BB_PAWN_ATTACKS[1 - side][sq] & bb[WP | side]) return 1;
  if (BB_KNIGHT_ATTACKS[sq] & bb[WN | side]) return 1;
  if (BB_KING_ATTACKS[sq] & bb[WK | side]) return 1;
  const Bitboard occupied = ~bb[NOPIECE];
  const Bitboard queens = bb[WQ | side];
  const Bitboard diagonal = (bb[WB | side] | queens) & BB_BISHOP_ATTACKS[sq];
  if (diagonal && (BishopAttacks(sq, occupied) & diagonal)) return 1;
  const Bitboard straight = (bb[WR | side] | queens) & BB_ROOK_ATTACKS[sq];
  return straight && (RookAttacks(sq, occupied) & straight);
}

// Whether the side to move is in check.
inline bool InCheck(const Position* pos) {
  const unsigned k = pos->king[pos->side];
  return pos->side == WHITE ? IsAttackedBy<BLACK>(pos, k) : IsAttackedBy<WHITE>(pos, k);
}
