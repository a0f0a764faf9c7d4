#include "board/notation.h"

#include <cstring>

#include "board/position.h"
#include "shell/mode.h"
#include "shell/output.h"

// Castling in the text the mode in force expects: xboard's Fischer random
// wants O-O and O-O-O, UCI_Chess960 the king taking its own rook, standard
// chess the king's two-square move. A castling that only Chess960 has is
// written as king takes rook in every other mode, so that it reads back.
static char* CastleToText(Move m, char* out) {
  if (chess960Mode && xboardMode) {
    strcpy(out, Col(MoveTo(m)) == 6 ? "O-O" : "O-O-O");
    return out;
  }
  const int from = MoveFrom(m), rook = CastleRook(m);
  const int to = chess960Mode || !IsStandardCastle(from, rook) ? rook : MoveTo(m);
  memcpy(out, SQUARE_NAME[from], 2);
  memcpy(out + 2, SQUARE_NAME[to], 2);
  out[4] = '\0';
  return out;
}

char* MoveToCoord(Move m, char* out) {
  if (IsCastle(m)) return CastleToText(m, out);
  memcpy(out, SQUARE_NAME[MoveFrom(m)], 2);
  memcpy(out + 2, SQUARE_NAME[MoveTo(m)], 2);
  int n = 4;
  switch (MovePromotion(m)) {
    case WN: case BN: out[n++] = 'n'; break;
    case WB: case BB: out[n++] = 'b'; break;
    case WR: case BR: out[n++] = 'r'; break;
    case WQ: case BQ: out[n++] = 'q'; break;
  }
  out[n] = '\0';
  return out;
}

// The castling a king's move from..to names, or 0: the king taking its own
// rook (in Chess960 mode, or for a castling standard chess does not have)
// or the king's two-square move.
static Move CastleFromCoord(const Position* pos, int from, int to, int king) {
  const int c = Color(king);
  for (int i = 2 * c; i < 2 * c + 2; i++) {
    const Move m = pos->castleMove[i];
    if (!(pos->castling & (1 << i)) || MoveFrom(m) != from) continue;
    const int rook = CastleRook(m);
    if (to == rook && pos->board[to] == (WR | c) && (chess960Mode || !IsStandardCastle(from, rook)))
      return m;
    if (to == MoveTo(m) && (to == from + 2 || to == from - 2)) return m;
  }
  return 0;
}

// O-O and O-O-O, which xboard sends in Fischer random chess: the castling of
// the side to move, or a word no list holds when it has not that right, so
// that the move is refused rather than taken for a command.
static Move CastleFromSan(const Position* pos, bool kingSide) {
  const int c = pos->side, i = CastleIndex(c, kingSide);
  if (pos->castling & (1 << i)) return pos->castleMove[i];
  const int k = pos->king[c];
  return MakeCastleWord(k, k, k, WK | c);
}

Move MoveFromCoord(const Position* pos, const char* text) {
  size_t len = strnlen(text, 6);
  if (chess960Mode && (strcmp(text, "O-O") == 0 || strcmp(text, "O-O-O") == 0))
    return CastleFromSan(pos, len == 3);
  if (len != 4 && len != 5) return 0;
  char square[3] = {text[0], text[1], '\0'};
  int from = SquareFromText(square);
  square[0] = text[2];
  square[1] = text[3];
  int to = SquareFromText(square);
  if (from == 64 || to == 64) return 0;
  int piece = pos->board[from];
  if (piece == NOPIECE) return 0;
  if (Kind(piece) == KING && len == 4) {
    const Move castle = CastleFromCoord(pos, from, to, piece);
    if (castle) return castle;
  }
  int captured = pos->board[to];
  if (to == pos->ep && Kind(piece) == PAWN) captured = piece == WP ? BP : WP;
  int promotion = 0;
  if (len == 5) {
    switch (text[4]) {
      case 'q': promotion = WQ; break;
      case 'r': promotion = WR; break;
      case 'b': promotion = WB; break;
      case 'n': promotion = WN; break;
      default: return 0;
    }
    promotion |= Color(piece);
  }
  return MakeMoveWord(from, to, piece, captured, promotion);
}

void PrintBitboard(Bitboard b) {
  Out("\n");
  for (int s = 0; s < 64; s++) {
    Out((b & BB_SINGLE[s]) ? " 1" : " -");
    if (Col(s) == 7) Out("\n");
  }
  Out("\n");
}

void MirrorPosition(Position* pos) {
  Position* copy = NewPosition();
  CopyPosition(copy, pos);
  ClearPosition(pos);
  for (int s = 0; s < 64; s++) {
    int p = copy->board[s];
    if (p == NOPIECE) continue;
    PutPiece(pos, FLIP[s], p ^ 1);
    if (p == WK) pos->king[BLACK] = FLIP[s];
    if (p == BK) pos->king[WHITE] = FLIP[s];
  }
  pos->side = copy->opp;
  pos->opp = copy->side;
  pos->fifty = copy->fifty;
  if (copy->ep != 64) pos->ep = FLIP[copy->ep];
  pos->ply = copy->ply;
  for (int s = 0; s < 64; s++) {
    int p = pos->board[s];
    if (p == NOPIECE) continue;
    pos->material[Color(p)] += VALUE[p];
    pos->count[p] += 1;
  }
  // Each right moves to the other colour: rights in the low nibble, castled
  // flags above; each rook with it, reflected.
  uint8_t c = copy->castling;
  pos->castling = (uint8_t)(((c & 0x33) << 2) | ((c & 0xCC) >> 2));
  uint8_t rooks[4];
  for (int i = 0; i < 4; i++) {
    const int rook = copy->castleRook[i ^ 2];
    rooks[i] = rook < 64 ? FLIP[rook] : 64;
  }
  SetCastling(pos, pos->castling & 15, rooks);
  SetKeys(pos);
  FreePosition(copy);
}
