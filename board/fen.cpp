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

int SetFen(Position* pos, const char* text) {
  if (strlen(text) < 5) return 0;
  ClearPosition(pos);

  char copy[4096];
  strncpy(copy, text, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';

  char* fields[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  int nfields = 0;
  char* p = copy;
  while (nfields < 6) {
    while (*p == ' ') p++;
    if (*p == '\0') break;
    fields[nfields++] = p;
    while (*p != '\0' && *p != ' ') p++;
    if (*p == ' ') *p++ = '\0';
  }

  if (nfields >= 1) {
    int sq = 0;
    for (const char* c = fields[0]; *c != '\0' && sq <= 63; c++) {
      int piece = NOPIECE;
      switch (*c) {
        case 'P': piece = WP; break;
        case 'N': piece = WN; break;
        case 'B': piece = WB; break;
        case 'R': piece = WR; break;
        case 'Q': piece = WQ; break;
        case 'K': piece = WK; break;
        case 'p': piece = BP; break;
        case 'n': piece = BN; break;
        case 'b': piece = BB; break;
        case 'r': piece = BR; break;
        case 'q': piece = BQ; break;
        case 'k': piece = BK; break;
        case '/':
          if (sq & 7) sq = (sq >> 3) * 8 + 8;
          continue;
        default:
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

  bool sideRead = false;
  if (nfields >= 2) {
    if (fields[1][0] == 'w') {
      pos->side = WHITE;
      pos->opp = BLACK;
      sideRead = true;
    } else if (fields[1][0] == 'b') {
      pos->side = BLACK;
      pos->opp = WHITE;
      // Black to move carries the side term, as after an odd number of
      // moves from White to move: the same position has one key.
      pos->hash ^= SIDE_KEY;
      sideRead = true;
    }
  }
  if (sideRead && nfields >= 3) {
    pos->castling = 0;
    if (strchr(fields[2], 'K')) pos->castling |= CASTLE_WK;
    if (strchr(fields[2], 'Q')) pos->castling |= CASTLE_WQ;
    if (strchr(fields[2], 'k')) pos->castling |= CASTLE_BK;
    if (strchr(fields[2], 'q')) pos->castling |= CASTLE_BQ;
  }
  if (sideRead && nfields >= 4) pos->ep = (uint8_t)SquareFromText(fields[3]);
  if (sideRead && nfields >= 5) {
    long f = LeadingNumber(fields[4]);
    pos->fifty = f < 0 ? 0 : (int32_t)f;
  }
  if (sideRead && nfields >= 6) {
    long ply = 2 * LeadingNumber(fields[5]) - 2 + (pos->side == BLACK ? 1 : 0);
    pos->ply = ply < 0 ? 0 : (int32_t)ply;
  }

  for (int s = 0; s < 64; s++) {
    int piece = pos->board[s];
    if (piece == NOPIECE) continue;
    pos->material[Color(piece)] += VALUE[piece];
    pos->count[piece] += 1;
  }
  DropImpossibleRights(pos);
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
