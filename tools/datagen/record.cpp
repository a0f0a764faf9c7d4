/*
 * Packs a position into a fixed-size record and back. Occupied squares are bits of occ, and their
 * piece codes follow in square order, two to a byte, so both directions must walk the board alike.
 */
#include "tools/datagen/record.h"

#include <cstring>

#include "board/position.h"

DataRecord PackRecord(const Position* pos, int score, int ply) {
  DataRecord r;
  // The codes are ORed in below, and UnpackRecord insists that unused ones are zero.
  memset(&r, 0, sizeof r);
  int n = 0;
  for (int sq = 0; sq < 64; sq++) {
    const int piece = pos->board[sq];
    if (piece == NOPIECE) continue;
    r.occ |= 1ULL << sq;
    // The even piece takes the low half of a byte, the odd one the high half: piece 3 goes to
    // pieces[1], shifted by 4.
    r.pieces[n / 2] |= (uint8_t)(piece << (n % 2 * 4));
    n++;
  }
  r.score = (int16_t)score;
  r.stm = pos->side;
  r.ply = (uint16_t)ply;
  return r;
}

bool UnpackRecord(const DataRecord& r, Position* pos) {
  // Through a FEN, so that every derived field is set as for any position.
  char fen[FEN_BUFFER];
  static const char LETTERS[] = "..PpNnBbRrQqKk";
  int n = 0, kings[2] = {0, 0};
  char* out = fen;
  // More than 32 pieces would read past the codes.
  if (__builtin_popcountll(r.occ) > 32) return false;
  for (int row = 0; row < 8; row++) {
    int empty = 0;
    for (int col = 0; col < 8; col++) {
      const int sq = row * 8 + col;
      if (!(r.occ >> sq & 1)) {
        empty++;
        continue;
      }
      const int piece = r.pieces[n / 2] >> (n % 2 * 4) & 15;
      n++;
      if (piece < WP || piece > BK) return false;
      if (piece == WK || piece == BK) kings[piece & 1]++;
      if (empty) *out++ = (char)('0' + empty);
      empty = 0;
      *out++ = LETTERS[piece];
    }
    if (empty) *out++ = (char)('0' + empty);
    *out++ = row < 7 ? '/' : ' ';
  }
  // Codes beyond the last occupied square must be zero.
  for (int k = n; k < 32; k++)
    if (r.pieces[k / 2] >> (k % 2 * 4) & 15) return false;
  if (kings[WHITE] != 1 || kings[BLACK] != 1 || r.stm > 1) return false;
  strcpy(out, r.stm == WHITE ? "w - - 0 1" : "b - - 0 1");
  return SetFen(pos, fen) == 1;
}
