// Standard algebraic notation for printed lines and EPD best moves.
#include "movegen/san.h"

#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"

// Notation generates into its own list so it can run while the search's
// lists are in use.


static char PieceLetter(int piece) {
  switch (Kind(piece)) {
    case KNIGHT: return 'N';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    case KING: return 'K';
  }
  return '?';
}

static char* AppendSquare(char* p, int sq) {
  *p++ = SQUARE_NAME[sq][0];
  *p++ = SQUARE_NAME[sq][1];
  return p;
}

// Writes the smallest origin hint that tells m apart from the other legal
// moves of the same piece code to the same square; only legal rivals count.
static char* AppendDisambiguation(const Position* pos, Move m, char* p) {
  int from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  Bitboard others = AttackersOf(pos, to, Color(piece)) & ~BB_SINGLE[from];
  if (others == 0) return p;

  // A static scratch copy: notation is printed from inside the search,
  // which allocates nothing.
  static Position scratch;
  Position* copy = &scratch;
  CopyPosition(copy, pos);
  GenerateAll(copy, NOTATION_LIST);
  bool rival = false, sameRank = false, sameFile = false;
  const MoveList& list = moveLists[NOTATION_LIST];
  for (int i = 0; i < list.moveCount; i++) {
    Move m2 = list.entries[i].move;
    if (MoveTo(m2) != to || MoveFrom(m2) == from) continue;
    if (pos->board[MoveFrom(m2)] != piece) continue;
    if (!MakeMove(copy, m2)) continue;
    UnmakeMove(copy);
    rival = true;
    if (Row(MoveFrom(m2)) == Row(from)) sameRank = true;
    if (Col(MoveFrom(m2)) == Col(from)) sameFile = true;
  }

  if (!rival) return p;
  if (!sameFile) {
    *p++ = SQUARE_NAME[from][0];
  } else if (!sameRank) {
    *p++ = SQUARE_NAME[from][1];
  } else {
    p = AppendSquare(p, from);
  }
  return p;
}

char* MoveToSan(const Position* pos, Move m, char* out) {
  int from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  char* p = out;

  if (piece < WP || piece > BK) return MoveToCoord(m, out);

  if (Kind(piece) == PAWN) {
    if (MoveCaptured(m) != 0) {
      *p++ = SQUARE_NAME[from][0];
      *p++ = 'x';
    }
    p = AppendSquare(p, to);
    if (MovePromotion(m) != 0) {
      *p++ = '=';
      *p++ = PieceLetter(MovePromotion(m));
    }
    *p = '\0';
    return out;
  }

  if (IsCastle(m)) {
    for (const char* castle = Col(to) == 6 ? "O-O" : "O-O-O"; *castle;) *p++ = *castle++;
    *p = '\0';
    return out;
  }

  *p++ = PieceLetter(piece);
  p = AppendDisambiguation(pos, m, p);
  if (MoveCaptured(m) != 0) *p++ = 'x';
  p = AppendSquare(p, to);
  *p = '\0';
  return out;
}
