#include "board/pins.h"

#include "board/position.h"

template <int side>
static Bitboard SafeMoversOf(const Position* pos) {
  const int enemy = 1 - side;
  const Bitboard* bb = pos->bitboards;
  const unsigned k = pos->king[side];
  if (IsAttackedBy<enemy>(pos, k)) return 0;
  const Bitboard own = bb[14 + side];
  const Bitboard occupied = ~bb[NOPIECE];
  const Bitboard queens = bb[WQ | enemy];
  // Enemy sliders on a line through the king on the empty board; a single
  // piece between one and the king is pinned if it is ours.
  Bitboard snipers = (BB_BISHOP_ATTACKS[k] & (bb[WB | enemy] | queens)) |
                     (BB_ROOK_ATTACKS[k] & (bb[WR | enemy] | queens));
  Bitboard pinned = 0;
  while (snipers) {
    const Bitboard between = BB_BETWEEN[PopSquare(snipers)][k] & occupied;
    if (between && !(between & (between - 1))) pinned |= between;
  }
  Bitboard safe = own & ~pinned & ~bb[WK | side];
  if (pos->ep != 64) safe &= ~(BB_PAWN_ATTACKS[enemy][pos->ep] & bb[WP | side]);
  return safe;
}

Bitboard SafeMovers(const Position* pos) {
  return pos->side == WHITE ? SafeMoversOf<WHITE>(pos) : SafeMoversOf<BLACK>(pos);
}
