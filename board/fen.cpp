#include "board/fen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/position.h"
#include "shell/mode.h"

int SquareFromText(const char* text) {
  if (strlen(text) != 2) return 64;
  if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return 64;
  return (8 - (text[1] - '0')) * 8 + (text[0] - 'a');
}

// Leading decimal number with optional sign, 0 when there is none; clamped
// so that absurd counters cannot overflow.
static long LeadingNumber(const char* text) {
  long v = strtol(text, nullptr, 10);
  if (v > 100000) v = 100000;
  if (v < -100000) v = -100000;
  return v;
}

// Rights and en-passant squares the placement cannot support are dropped, so
// that no castling or en-passant capture is offered that cannot be played.
// The castling rights are dropped by SetCastling.
static void DropImpossibleEp(Position* pos) {
  const uint8_t* b = pos->board;
  int e = pos->ep;
  if (e == 64) return;
  // The square a pawn of the side not to move just passed over: empty, with
  // that pawn in front of it and its start square empty.
  bool ok = pos->side == WHITE
                ? (Row(e) == 2 && b[e] == NOPIECE && b[e + 8] == BP && b[e - 8] == NOPIECE)
                : (Row(e) == 5 && b[e] == NOPIECE && b[e - 8] == WP && b[e + 8] == NOPIECE);
  if (!ok) pos->ep = 64;
}

// Splits the copy at runs of spaces into at most six fields; returns how many.
static int SplitFields(char* p, char* fields[6]) {
  int n = 0;
  while (n < 6) {
    while (*p == ' ') p++;
    if (*p == '\0') break;
    fields[n++] = p;
    while (*p != '\0' && *p != ' ') p++;
    if (*p == ' ') *p++ = '\0';
  }
  return n;
}

static int PieceOfLetter(char c) {
  switch (c) {
    case 'P': return WP;
    case 'N': return WN;
    case 'B': return WB;
    case 'R': return WR;
    case 'Q': return WQ;
    case 'K': return WK;
    case 'p': return BP;
    case 'n': return BN;
    case 'b': return BB;
    case 'r': return BR;
    case 'q': return BQ;
    case 'k': return BK;
  }
  return NOPIECE;
}

// The placement from a8 on; unknown characters are skipped, a short rank
// ends at its '/', and a short placement leaves the rest of the board empty.
static void ReadPlacement(Position* pos, const char* field) {
  int sq = 0;
  for (const char* c = field; *c != '\0' && sq <= 63; c++) {
    int piece = PieceOfLetter(*c);
    if (piece == NOPIECE) {
      if (*c == '/' && (sq & 7)) sq = (sq >> 3) * 8 + 8;
      if (*c >= '1' && *c <= '8') sq += *c - '0';
      continue;
    }
    if (Kind(piece) == KING) {
      // A second king of a colour would leave the record tracking only
      // one of them: it stays off the board, its square empty.
      if (pos->bitboards[piece] != 0) {
        sq++;
        continue;
      }
      pos->king[Color(piece)] = (uint8_t)sq;
    }
    PutPiece(pos, sq, piece);
    sq++;
  }
}

// The side to move by the field's first letter; false when it is neither,
// which ends the reading.
static bool ReadSide(Position* pos, const char* field) {
  if (field[0] == 'w') {
    pos->side = WHITE;
    pos->opp = BLACK;
    return true;
  }
  if (field[0] == 'b') {
    pos->side = BLACK;
    pos->opp = WHITE;
    return true;
  }
  return false;
}

// The rights the field names, each with its rook, read against the
// placement: K, Q, k and q are the rooks on h and a with the king on e in
// standard chess and the outermost rooks in Chess960 (X-FEN); a file letter
// (Shredder-FEN, or X-FEN's inner rook) is the rook on that file, on the
// side of the king it stands. The first letter for a right holds; other
// characters add nothing. Rights without their king and rook are dropped
// later, by SetCastling.
static int ReadCastling(const Position* pos, const char* field, uint8_t rooks[4]) {
  int rights = 0;
  for (const char* ch = field; *ch != '\0'; ch++) {
    const char x = *ch;
    int c, rook;
    bool kingSide;
    if (x == 'K' || x == 'Q' || x == 'k' || x == 'q') {
      c = x == 'k' || x == 'q' ? BLACK : WHITE;
      kingSide = x == 'K' || x == 'k';
      if (chess960Mode) {
        rook = OutermostRook(pos, c, kingSide);
      } else {
        if (Col(pos->king[c]) != 4) continue;
        rook = (c == WHITE ? 56 : 0) + (kingSide ? 7 : 0);
      }
    } else if ((x >= 'A' && x <= 'H') || (x >= 'a' && x <= 'h')) {
      c = x >= 'a' ? BLACK : WHITE;
      const int file = x - (c == BLACK ? 'a' : 'A');
      if (file == Col(pos->king[c])) continue;
      kingSide = file > Col(pos->king[c]);
      rook = (c == WHITE ? 56 : 0) + file;
    } else {
      continue;
    }
    const int i = CastleIndex(c, kingSide);
    if (rights & (1 << i) || rook > H1) continue;
    rights |= 1 << i;
    rooks[i] = (uint8_t)rook;
  }
  return rights;
}

// Material and piece counts from the board the placement left.
static void Recount(Position* pos) {
  for (int s = 0; s < 64; s++) {
    int piece = pos->board[s];
    if (piece == NOPIECE) continue;
    pos->material[Color(piece)] += VALUE[piece];
    pos->count[piece] += 1;
  }
}

int SetFen(Position* pos, const char* text) {
  if (strlen(text) < 5) return 0;
  ClearPosition(pos);

  char copy[4096];
  strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  char* fields[6];
  const int n = SplitFields(copy, fields);
  int rights = 0;
  uint8_t rooks[4] = {64, 64, 64, 64};

  // Reading stops at the first missing field, or at a side it cannot read.
  if (n >= 1) ReadPlacement(pos, fields[0]);
  if (n >= 2 && ReadSide(pos, fields[1])) {
    if (n >= 3) rights = ReadCastling(pos, fields[2], rooks);
    if (n >= 4) pos->ep = (uint8_t)SquareFromText(fields[3]);
    if (n >= 5) {
      long f = LeadingNumber(fields[4]);
      pos->fifty = f < 0 ? 0 : (int32_t)f;
    }
    if (n >= 6) {
      long ply = 2 * LeadingNumber(fields[5]) - 2 + (pos->side == BLACK ? 1 : 0);
      pos->ply = ply < 0 ? 0 : (int32_t)ply;
    }
  }
  Recount(pos);
  SetCastling(pos, rights, rooks);
  DropImpossibleEp(pos);
  SetKeys(pos);
  return 1;
}

// The rights as the mode in force reads them: KQkq while every right is
// the standard one; else X-FEN in xboard's Fischer random and on the
// console in Chess960 mode, and Shredder-FEN (the rooks' files) for UCI and
// in standard mode, where KQkq keep their standard meaning.
static char* WriteCastling(const Position* pos, char* o) {
  const int rights = pos->castling & 15;
  if (!rights) {
    *o++ = '-';
    return o;
  }
  bool standard = true;
  for (int i = 0; i < 4; i++)
    if (rights & (1 << i)) standard = standard && IsStandardCastle(pos->king[i >> 1], pos->castleRook[i]);
  const bool xfen = chess960Mode && !uciMode;
  static const char RIGHT_LETTER[4] = {'K', 'Q', 'k', 'q'};
  for (int i = 0; i < 4; i++) {
    if (!(rights & (1 << i))) continue;
    const int c = i >> 1, rook = pos->castleRook[i];
    if (standard || (xfen && OutermostRook(pos, c, !(i & 1)) == rook))
      *o++ = RIGHT_LETTER[i];
    else
      *o++ = (char)((c == WHITE ? 'A' : 'a') + Col(rook));
  }
  return o;
}

char* GetFen(const Position* pos, char* out) {
  static const char LETTER[14] = {'?', '?', 'P', 'p', 'N', 'n', 'B', 'b', 'R', 'r', 'Q', 'q', 'K', 'k'};
  char* o = out;
  int empty = 0;
  for (int s = 0; s < 64; s++) {
    int piece = pos->board[s];
    if (piece == NOPIECE) {
      empty++;
    } else {
      if (empty) *o++ = (char)('0' + empty);
      empty = 0;
      *o++ = LETTER[piece];
    }
    if (Col(s) == 7) {
      if (empty) *o++ = (char)('0' + empty);
      empty = 0;
      if (s != 63) *o++ = '/';
    }
  }
  *o++ = ' ';
  *o++ = pos->side == WHITE ? 'w' : 'b';
  *o++ = ' ';
  o = WriteCastling(pos, o);
  *o++ = ' ';
  if (pos->ep == 64) {
    *o++ = '-';
  } else {
    *o++ = SQUARE_NAME[pos->ep][0];
    *o++ = SQUARE_NAME[pos->ep][1];
  }
  sprintf(o, " %d %d", pos->fifty, pos->ply / 2 + 1);
  return out;
}

void SetStartPosition(Position* pos) { SetFen(pos, START_FEN); }
