#include "board/givescheck.h"

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/sliders.h"

namespace {

bool CheckByMaking(Position* pos, Move m) {
  // Taking a move back does not restore last_move.
  const Move last = pos->last_move;
  bool check = false;
  if (MakeMove(pos, m)) {
    check = InCheck(pos);
    UnmakeMove(pos);
  }
  pos->last_move = last;
  return check;
}

// The board after a move of one piece (a promotion too), read for any
// check: the piece on its new square, or a slider behind the one it left.
bool CheckByReading(const Position* pos, Move m) {
  const int from = MoveFrom(m), to = MoveTo(m);
  const int side = pos->side;
  const int king = pos->king[side ^ 1];
  const Bitboard* bb = pos->bitboards;
  const Bitboard occupied = (~bb[NOPIECE] & BB_NOT_SINGLE[from]) | BB_SINGLE[to];
  const Bitboard target = BB_SINGLE[king];
  switch (Kind(MovePromotion(m) ? MovePromotion(m) : MovePiece(m))) {
    case PAWN:
      if (BB_PAWN_ATTACKS[side][to] & target) return true;
      break;
    case KNIGHT:
      if (BB_KNIGHT_ATTACKS[to] & target) return true;
      break;
    case BISHOP:
      if (BishopAttacks(to, occupied) & target) return true;
      break;
    case ROOK:
      if (RookAttacks(to, occupied) & target) return true;
      break;
    case QUEEN:
      if (QueenAttacks(to, occupied) & target) return true;
      break;
    default:
      break;
  }
  const Bitboard others = BB_NOT_SINGLE[from];
  const Bitboard queens = bb[WQ | side];
  if (BishopAttacks(king, occupied) & (bb[WB | side] | queens) & others) return true;
  return (RookAttacks(king, occupied) & (bb[WR | side] | queens) & others) != 0;
}

}  // namespace

void FindCheckSquares(const Position* pos, CheckSquares* cs) {
  const int side = pos->side;
  const int king = pos->king[side ^ 1];
  const Bitboard* bb = pos->bitboards;
  const Bitboard occupied = ~bb[NOPIECE];
  for (Bitboard& b : cs->direct) b = 0;
  // A slider reaching the king through the square it leaves would have
  // checked before: the lines of the board before the move are exact.
  cs->direct[PAWN] = BB_PAWN_ATTACKS[side ^ 1][king];
  cs->direct[KNIGHT] = BB_KNIGHT_ATTACKS[king];
  cs->direct[BISHOP] = BishopAttacks(king, occupied);
  cs->direct[ROOK] = RookAttacks(king, occupied);
  cs->direct[QUEEN] = cs->direct[BISHOP] | cs->direct[ROOK];
  const Bitboard queens = bb[WQ | side];
  Bitboard sliders = (BB_BISHOP_ATTACKS[king] & (bb[WB | side] | queens)) |
                     (BB_ROOK_ATTACKS[king] & (bb[WR | side] | queens));
  cs->uncovering = 0;
  while (sliders) cs->uncovering |= BB_BETWEEN[king][PopSquare(sliders)];
  cs->uncovering &= bb[14 + side];
}

bool GivesCheck(Position* pos, const CheckSquares* cs, Move m) {
  const int from = MoveFrom(m), to = MoveTo(m);
  if (IsCastle(m) || (MoveCaptured(m) && pos->board[to] == NOPIECE)) return CheckByMaking(pos, m);
  // A promotion empties a line the piece may check along; a piece in front
  // of a slider may uncover it.
  if (MovePromotion(m) || (cs->uncovering & BB_SINGLE[from])) return CheckByReading(pos, m);
  return (cs->direct[Kind(MovePiece(m))] & BB_SINGLE[to]) != 0;
}
