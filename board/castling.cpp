/*
 * Derives a position's castling data from its board and king squares, so both must be filled in
 * first. SetCastling rebuilds all four rights' entries from nothing, leaving neutral values for
 * each right it drops; OutermostRook only searches the back rank.
 */
#include "board/castling.h"

#include "board/position.h"

// The squares from a to b along a rank, both included.
static Bitboard Span(int a, int b) { return BB_BETWEEN[a][b] | BB_SINGLE[a] | BB_SINGLE[b]; }

static int BackRow(int c) { return c == WHITE ? 7 : 0; }

void SetCastling(Position* pos, int rights, const uint8_t rooks[4]) {
  for (int s = 0; s < 64; s++) pos->castleMask[s] = 0xFF;
  int held = 0;
  for (int i = 0; i < 4; i++) {
    pos->castleRook[i] = 64;
    pos->castleMove[i] = 0;
    pos->castleEmpty[i] = 0;
    if (!(rights & (1 << i))) continue;
    const int c = i >> 1;
    const bool kingSide = !(i & 1);
    const int k = pos->king[c], rook = rooks[i], row = BackRow(c);
    // The range test comes first, since a king square past H1 would index outside the board.
    if (k > H1 || pos->board[k] != (WK | c) || Row(k) != row) continue;
    if (rook > H1 || pos->board[rook] != (WR | c) || Row(rook) != row) continue;
    if (kingSide ? Col(rook) <= Col(k) : Col(rook) >= Col(k)) continue;
    const int kingTo = row * 8 + (kingSide ? 6 : 2), rookTo = row * 8 + (kingSide ? 5 : 3);
    held |= 1 << i;
    pos->castleRook[i] = (uint8_t)rook;
    pos->castleMove[i] = MakeCastleWord(k, kingTo, rook, WK | c);
    // King and rook may cross each other's squares, so both are taken out: e1 with h1 leaves f1
    // and g1, e1 with a1 leaves b1, c1 and d1.
    pos->castleEmpty[i] = (Span(k, kingTo) | Span(rook, rookTo)) & ~BB_SINGLE[k] & ~BB_SINGLE[rook];
    // A move of the king takes both of its side's rights, one of the rook
    // (or a capture on its square) that right.
    pos->castleMask[k] &= (uint8_t)~(3 << (2 * c));
    pos->castleMask[rook] &= (uint8_t)~(1 << i);
  }
  pos->castling = (uint8_t)((pos->castling & 0xF0) | held);
}

int OutermostRook(const Position* pos, int c, bool kingSide) {
  const int k = pos->king[c], row = BackRow(c);
  if (k > H1 || pos->board[k] != (WK | c) || Row(k) != row) return 64;
  if (kingSide) {
    // Scanning from the edge towards the king makes the first rook met the farthest.
    for (int f = 7; f > Col(k); f--)
      if (pos->board[row * 8 + f] == (WR | c)) return row * 8 + f;
  } else {
    for (int f = 0; f < Col(k); f++)
      if (pos->board[row * 8 + f] == (WR | c)) return row * 8 + f;
  }
  return 64;
}
