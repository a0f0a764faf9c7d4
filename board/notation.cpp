#include "board/notation.h"

#include <cstring>

#include "board/position.h"
#include "shell/output.h"

char* MoveToCoord(Move m, char* out) {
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

Move MoveFromCoord(const Position* pos, const char* text) {
  size_t len = strnlen(text, 6);
  if (len != 4 && len != 5) return 0;
  char square[3] = {text[0], text[1], '\0'};
  int from = SquareFromText(square);
  square[0] = text[2];
  square[1] = text[3];
  int to = SquareFromText(square);
  if (from == 64 || to == 64) return 0;
  int piece = pos->board[from];
  if (piece == NOPIECE) return 0;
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
  // Each right moves to the other colour: rights in the low nibble, castled flags above.
  uint8_t c = copy->castling;
  pos->castling = (uint8_t)(((c & 0x33) << 2) | ((c & 0xCC) >> 2));
  SetKeys(pos);
  FreePosition(copy);
}
