#include "board/check.h"


#include "board/position.h"

// The keys a record must carry, from its board, side, rights and
// en-passant square (set-up and moves agree on them).
static bool KeysAgree(const Position* pos) {
  Position copy;
  CopyPosition(&copy, pos);
  SetKeys(&copy);
  return copy.hash == pos->hash && copy.pawnhash == pos->pawnhash && copy.epkey == pos->epkey;
}

// An en-passant square is the one a pawn of the side not to move has just
// passed over with its double step: empty, the pawn in front, its start empty.
static bool EpSupported(const Position* pos) {
  const int e = pos->ep;
  if (e == 64) return true;
  if (e > 64) return false;
  const uint8_t* b = pos->board;
  if (pos->side == WHITE)
    return Row(e) == 2 && b[e] == NOPIECE && b[e + 8] == BP && b[e - 8] == NOPIECE;
  return Row(e) == 5 && b[e] == NOPIECE && b[e - 8] == WP && b[e + 8] == NOPIECE;
}

// Each right held has its king and rook in place, and its move, squares
// and mask agree with them.
static bool CastlingSupported(const Position* pos) {
  const int rights = pos->castling & 15;
  uint8_t rooks[4];
  for (int i = 0; i < 4; i++) rooks[i] = pos->castleRook[i];
  Position copy;
  CopyPosition(&copy, pos);
  SetCastling(&copy, rights, rooks);
  if (copy.castling != pos->castling) return false;
  for (int i = 0; i < 4; i++) {
    if (!(rights & (1 << i))) continue;
    if (copy.castleMove[i] != pos->castleMove[i] || copy.castleEmpty[i] != pos->castleEmpty[i])
      return false;
    const int king = MoveFrom(pos->castleMove[i]), rook = pos->castleRook[i];
    if ((pos->castleMask[king] | pos->castleMask[rook]) & (1 << i)) return false;
  }
  return true;
}

const char* PositionFault(const Position* pos) {
  if (pos->side > BLACK) return "side is neither colour";
  if (pos->opp != 1 - pos->side) return "opp is not the other colour";
  if (pos->undo_count < 0 || pos->undo_count > MAX_UNDO) return "undo_count out of range";
  if (pos->fifty < 0) return "negative fifty";
  if (pos->ply < 0) return "negative ply";

  int32_t count[14] = {0};
  int32_t material[2] = {0, 0};
  Bitboard sets[16] = {0};
  for (int s = 0; s < 64; s++) {
    const int p = pos->board[s];
    if (p == 1 || p > BK) return "bad piece code on the board";
    sets[p] |= BB_SINGLE[s];
    if (p == NOPIECE) continue;
    sets[14 + Color(p)] |= BB_SINGLE[s];
    count[p]++;
    material[Color(p)] += VALUE[p];
  }
  for (int p = 0; p < 16; p++)
    if (sets[p] != pos->bitboards[p]) return "bitboard disagrees with the board";
  for (int p = 0; p < 14; p++)
    if (count[p] != pos->count[p]) return "piece count disagrees with the board";
  if (material[WHITE] != pos->material[WHITE] || material[BLACK] != pos->material[BLACK])
    return "material disagrees with the board";
  // A side keeps at most one king; when it has one, the record knows where.
  if (count[WK] > 1 || count[BK] > 1) return "more than one king of a colour";
  if (count[WK] == 1 && (pos->king[WHITE] > H1 || pos->board[pos->king[WHITE]] != WK))
    return "white king square is wrong";
  if (count[BK] == 1 && (pos->king[BLACK] > H1 || pos->board[pos->king[BLACK]] != BK))
    return "black king square is wrong";
  if (!KeysAgree(pos)) return "hash disagrees with the board, side, rights or en-passant square";
  if (!CastlingSupported(pos)) return "castling right without its king and rook";
  if (!EpSupported(pos)) return "en-passant square without its pawn";
  return nullptr;
}
