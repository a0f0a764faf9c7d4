/*
 * Answers whether a capture reaches a threshold without making a move: the exchange is played on a
 * local occupancy set, and the position stays as it is. The sides take by turns on the target
 * square, and the loop ends when one has no attacker left or is ahead even if its last taker is
 * lost.
 */
#include "search/modern/see.h"

#include "board/position.h"

// Rising in value, with the two colours of a kind side by side: the search for the cheapest
// attacker relies on both. The zeros let a move without capture or promotion add nothing.
const int SEE_VALUE[14] = {0, 0, 100, 100, 400, 400, 415, 415, 650, 650, 1250, 1250, 20000, 20000};

// Every piece of either colour that attacks sq through the occupancy given.
static Bitboard AllAttackers(const Position* pos, int sq, Bitboard occupied) {
  const Bitboard* bb = pos->bitboards;
  const Bitboard diagonal = bb[WB] | bb[BB] | bb[WQ] | bb[BQ];
  const Bitboard straight = bb[WR] | bb[BR] | bb[WQ] | bb[BQ];
  // Pawn attacks are looked up in reverse: a white pawn attacks sq from the squares a black pawn
  // on sq would attack.
  return (BB_PAWN_ATTACKS[BLACK][sq] & bb[WP]) | (BB_PAWN_ATTACKS[WHITE][sq] & bb[BP]) |
         (BB_KNIGHT_ATTACKS[sq] & (bb[WN] | bb[BN])) | (BB_KING_ATTACKS[sq] & (bb[WK] | bb[BK])) |
         (BishopAttacks(sq, occupied) & diagonal) | (RookAttacks(sq, occupied) & straight);
}

bool SeeAtLeast(const Position* pos, Move m, int threshold) {
  const int from = MoveFrom(m), to = MoveTo(m);
  const int promotion = MovePromotion(m);
  int victim = promotion ? promotion : MovePiece(m);
  int balance = SEE_VALUE[MoveCaptured(m)] - threshold;
  if (promotion) balance += SEE_VALUE[promotion] - SEE_VALUE[WP];
  if (balance < 0) return false;
  balance -= SEE_VALUE[victim];
  // Enough even if the piece is lost: a knight taking a rook leaves 650 - 400 = 250.
  if (balance >= 0) return true;

  const Bitboard* bb = pos->bitboards;
  Bitboard occupied = (~bb[NOPIECE] ^ BB_SINGLE[from]) | BB_SINGLE[to];
  // En passant: the pawn taken is not on the target square.
  if (Kind(MovePiece(m)) == PAWN && to == pos->ep)
    occupied ^= BB_SINGLE[pos->side == WHITE ? to + 8 : to - 8];
  const Bitboard diagonal = bb[WB] | bb[BB] | bb[WQ] | bb[BQ];
  const Bitboard straight = bb[WR] | bb[BR] | bb[WQ] | bb[BQ];
  Bitboard attackers = AllAttackers(pos, to, occupied) & occupied;
  int side = 1 - pos->side;
  for (;;) {
    Bitboard mine = attackers & bb[14 + side];
    if (!mine) break;
    int piece = WP | side;
    while (!(mine & bb[piece])) piece += 2;
    occupied ^= BB_SINGLE[FirstSquare(mine & bb[piece])];
    // Taking uncovers the sliders behind the piece that took.
    if (Kind(piece) == PAWN || Kind(piece) == BISHOP || Kind(piece) == QUEEN)
      attackers |= BishopAttacks(to, occupied) & diagonal;
    if (Kind(piece) == ROOK || Kind(piece) == QUEEN) attackers |= RookAttacks(to, occupied) & straight;
    attackers &= occupied;
    side = 1 - side;
    // Seen from the side that just took, its piece already counted as lost. Rook takes a pawn
    // guarded by a pawn: 100 - 650 = -550, then 550 - 1 - 100 = 449, so the guard wins and the
    // answer is false.
    balance = -balance - 1 - SEE_VALUE[piece];
    if (balance >= 0) {
      // A king may not take into an attack.
      if (Kind(piece) == KING && (attackers & bb[14 + side])) side = 1 - side;
      break;
    }
  }
  return side != pos->side;
}
