#include "board/fen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/position.h"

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
static void DropImpossibleRights(Position* pos) {
  const uint8_t* b = pos->board;
  if (b[E1] != WK || b[H1] != WR) pos->castling &= ~CASTLE_WK;
  if (b[E1] != WK || b[A1] != WR) pos->castling &= ~CASTLE_WQ;
  if (b[E8] != BK || b[H8] != BR) pos->castling &= ~CASTLE_BK;
  if (b[E8] != BK || b[A8] != BR) pos->castling &= ~CASTLE_BQ;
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

// Each right letter anywhere in the field; the rest adds nothing.
static uint8_t CastlingRights(const char* field) {
  uint8_t rights = 0;
  if (strchr(field, 'K')) rights |= CASTLE_WK;
  if (strchr(field, 'Q')) rights |= CASTLE_WQ;
  if (strchr(field, 'k')) rights |= CASTLE_BK;
  if (strchr(field, 'q')) rights |= CASTLE_BQ;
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

  // Reading stops at the first missing field, or at a side it cannot read.
  if (n >= 1) ReadPlacement(pos, fields[0]);
  if (n >= 2 && ReadSide(pos, fields[1])) {
    if (n >= 3) pos->castling = CastlingRights(fields[2]);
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
  DropImpossibleRights(pos);
  SetKeys(pos);
  return 1;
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
  if (!(pos->castling & 15)) *o++ = '-';
  if (pos->castling & CASTLE_WK) *o++ = 'K';
  if (pos->castling & CASTLE_WQ) *o++ = 'Q';
  if (pos->castling & CASTLE_BK) *o++ = 'k';
  if (pos->castling & CASTLE_BQ) *o++ = 'q';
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
