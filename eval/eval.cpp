#include "eval/eval.h"

#include <cstdlib>

#include "board/position.h"
#include "eval/pawns.h"

namespace {

struct SquareTable {
  int v[64];
};

constexpr int Min(int a, int b) { return a < b ? a : b; }

// Edge 0, centre 3 on both axes: scale * (file term + rank term - 3).
constexpr SquareTable CentreTable(int scale) {
  SquareTable t{};
  for (int s = 0; s < 64; s++) {
    int cf = Min(s % 8, 7 - s % 8), cr = Min(s / 8, 7 - s / 8);
    t.v[s] = scale * (cf + cr - 3);
  }
  return t;
}

// Passed-pawn values by row (row 0 is rank 8), equal on every file.
constexpr SquareTable RankTable(const int (&byRow)[8]) {
  SquareTable t{};
  for (int s = 0; s < 64; s++) t.v[s] = byRow[s / 8];
  return t;
}

constexpr int PASSED_MID_BY_ROW[8] = {0, 60, 50, 40, 30, 20, 10, 0};
constexpr int PASSED_END_BY_ROW[8] = {0, 120, 100, 80, 60, 40, 20, 0};

constexpr SquareTable PST_KING_END = CentreTable(10);
constexpr SquareTable PST_KNIGHT = CentreTable(4);
constexpr SquareTable PST_BISHOP = CentreTable(3);
constexpr SquareTable PST_PASSED_MID = RankTable(PASSED_MID_BY_ROW);
constexpr SquareTable PST_PASSED_END = RankTable(PASSED_END_BY_ROW);

constexpr SquareTable PST_KING_MID = {{
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -20, -20, -20, -20, -20, -20, -20, -20,
   10,  30,  30, -20, -20, -20,  30,  10,
}};

constexpr Bitboard Bit(int s) { return 1ULL << (63 - s); }

constexpr Bitboard OUTPOST_ZONE[2] = {
  Bit(C4) | Bit(D4) | Bit(E4) | Bit(F4) | Bit(B5) | Bit(C5) | Bit(D5) | Bit(E5) | Bit(F5) |
      Bit(G5) | Bit(C6) | Bit(D6) | Bit(E6) | Bit(F6) | Bit(D7) | Bit(E7),
  Bit(C5) | Bit(D5) | Bit(E5) | Bit(F5) | Bit(B4) | Bit(C4) | Bit(D4) | Bit(E4) | Bit(F4) |
      Bit(G4) | Bit(C3) | Bit(D3) | Bit(E3) | Bit(F3) | Bit(D2) | Bit(E2),
};

constexpr Bitboard RANK_BITS[8] = {  // by row
  0xFFULL << 56, 0xFFULL << 48, 0xFFULL << 40, 0xFFULL << 32,
  0xFFULL << 24, 0xFFULL << 16, 0xFFULL << 8, 0xFFULL,
};
constexpr Bitboard FILES_C_TO_F = 0x3C3C3C3C3C3C3C3CULL;
// Where advanced central pawns count: ranks 4 to 6 for white, 5 to 3 for black.
constexpr Bitboard CENTRE_AREA[2] = {
  (RANK_BITS[2] | RANK_BITS[3] | RANK_BITS[4]) & FILES_C_TO_F,
  (RANK_BITS[3] | RANK_BITS[4] | RANK_BITS[5]) & FILES_C_TO_F,
};

// One bit per file holding a square of b; neighbouring files are neighbouring bits.
inline int FileBits(Bitboard b) {
  b |= b >> 32;
  b |= b >> 16;
  b |= b >> 8;
  return (int)(b & 0xFF);
}

inline int NeighbourFilePairs(Bitboard b) {
  int f = FileBits(b);
  return PopCount((Bitboard)(f & (f >> 1)));
}

// Squares reachable along the diagonals, the first occupied one included.
int DiagonalMobility(const Position* pos, int s) {
  static const int DIRS[4] = {DIR_NORTH_EAST, DIR_NORTH_WEST, DIR_SOUTH_WEST, DIR_SOUTH_EAST};
  int n = 0;
  for (int d : DIRS) {
    for (int t = NEXT_SQUARE[d][s]; t != 64; t = NEXT_SQUARE[d][t]) {
      n++;
      if (pos->board[t] != NOPIECE) break;
    }
  }
  return n;
}

// Rank squares plus twice the file squares, looking through rooks of the same code.
int RookMobility(const Position* pos, int s, int rook) {
  int count[2] = {0, 0};
  static const int DIRS[4] = {DIR_EAST, DIR_WEST, DIR_NORTH, DIR_SOUTH};
  for (int i = 0; i < 4; i++) {
    for (int t = NEXT_SQUARE[DIRS[i]][s]; t != 64; t = NEXT_SQUARE[DIRS[i]][t]) {
      count[i / 2]++;
      if (pos->board[t] != NOPIECE && pos->board[t] != rook) break;
    }
  }
  return count[0] + 2 * count[1];
}

inline bool On(const Position* pos, int s, int piece) { return pos->board[s] == piece; }

// Pawn cover of a king: the three files of its wing, or the three files
// around it in the centre, judged by the rearmost pawn of each colour.
int WhiteShelter(const int* wRear, const int* bRear, int kingFile) {
  int sum = 0;
  if (kingFile == 3 || kingFile == 4) {
    for (int k = kingFile; k <= kingFile + 2; k++)
      if (wRear[k] == 0) sum += bRear[k] == 7 ? -15 : -10;
    return sum;
  }
  int first = kingFile <= 2 ? 1 : 6;
  for (int k = first; k < first + 3; k++) {
    int w = wRear[k], b = bRear[k];
    sum += w == 6 ? 0 : w == 5 ? -10 : w == 0 ? -25 : -20;
    sum += b == 7 ? -15 : b == 5 ? -10 : b == 4 ? -5 : 0;
  }
  return sum;
}

int BlackShelter(const int* wRear, const int* bRear, int kingFile) {
  int sum = 0;
  if (kingFile == 3 || kingFile == 4) {
    for (int k = kingFile; k <= kingFile + 2; k++)
      if (bRear[k] == 7) sum += wRear[k] == 0 ? -15 : -10;
    return sum;
  }
  int first = kingFile <= 2 ? 1 : 6;
  for (int k = first; k < first + 3; k++) {
    int w = wRear[k], b = bRear[k];
    sum += b == 1 ? 0 : b == 2 ? -10 : b == 7 ? -25 : -20;
    sum += w == 0 ? -15 : w == 2 ? -10 : w == 3 ? -5 : 0;
  }
  return sum;
}

int CastlingPenalty(int castling, int castled, int kingSide, int queenSide) {
  if (castling & castled) return 0;
  return ((castling & kingSide) ? 0 : -20) + ((castling & queenSide) ? 0 : -10);
}

}  // namespace

// Hand-tuned sum of terms, white minus black, returned for the side to move.
// The pawn cache entry of the position may be refilled.
int Evaluate(const Position* pos, int alpha, int beta) {
  const int* cnt = pos->count;
  const int mw = pos->material[WHITE], mb = pos->material[BLACK];

  // Bare kings, or one lone minor piece against a bare king.
  if (cnt[WP] == 0 && cnt[BP] == 0 && ((mw == 0 && mb < 600) || (mb == 0 && mw < 600))) return 0;

  // Lazy exit on material alone (the margin is a bishop).
  const int m0 = mw - mb;
  const long long m = pos->side == WHITE ? m0 : -m0;
  if (m > (long long)beta + 415) return beta;
  if (m < (long long)alpha - 415) return alpha;

  int pieceUnits[2];
  for (int c = WHITE; c <= BLACK; c++) {
    int units = 10 * cnt[WQ + c] + 5 * cnt[WR + c] + 3 * cnt[WB + c] + 3 * cnt[WN + c];
    pieceUnits[c] = units < 32 ? units : 32;
  }
  int kingSafety[2] = {0, 0};
  int positional = 0, pawnSum, passedSum = 0;

  const PawnEntry* pe = ProbePawns(pos);
  pawnSum = pe->score;
  const int* wRear = pe->rearRow[WHITE];
  const int* bRear = pe->rearRow[BLACK];

  const Bitboard* bb = pos->bitboards;
  const int wk = pos->king[WHITE], bk = pos->king[BLACK];
  const int castling = pos->castling;

  // Kings: the endgame table once the enemy force is small, else shelter.
  if (pieceUnits[BLACK] < 10)
    positional += PST_KING_END.v[wk];
  else
    kingSafety[WHITE] = WhiteShelter(wRear, bRear, Col(wk)) + PST_KING_MID.v[wk] +
                        CastlingPenalty(castling, CASTLED_WK | CASTLED_WQ, CASTLE_WK, CASTLE_WQ);
  if (pieceUnits[WHITE] < 10)
    positional -= PST_KING_END.v[FLIP[bk]];
  else
    kingSafety[BLACK] = BlackShelter(wRear, bRear, Col(bk)) + PST_KING_MID.v[FLIP[bk]] +
                        CastlingPenalty(castling, CASTLED_BK | CASTLED_BQ, CASTLE_BK, CASTLE_BQ);

  // Pawns blocked by own pieces, free central pawns and central duos.
  const Bitboard wp = bb[WP], bp = bb[BP];
  const Bitboard wPieces = bb[WN] | bb[WB] | bb[WR] | bb[WQ];
  const Bitboard bPieces = bb[BN] | bb[BB] | bb[BR] | bb[BQ];
  pawnSum -= 10 * PopCount(ShiftNorth(wp) & wPieces);
  pawnSum += 10 * PopCount(ShiftSouth(bp) & bPieces);
  const Bitboard wc = wp & CENTRE_AREA[WHITE], bc = bp & CENTRE_AREA[BLACK];
  pawnSum += 5 * PopCount(wc & ShiftSouth(bb[0]));
  pawnSum -= 5 * PopCount(bc & ShiftNorth(bb[0]));
  pawnSum += 5 * PopCount(wc & ShiftEast(wc));
  pawnSum -= 5 * PopCount(bc & ShiftEast(bc));

  // Passed pawns.
  const Bitboard wPassed = pe->passed & wp, bPassed = pe->passed & bp;
  {
    const int u = pieceUnits[BLACK];
    for (Bitboard b = wPassed; b;) {
      int s = PopSquare(b);
      passedSum += (PST_PASSED_MID.v[s] * u + PST_PASSED_END.v[s] * (32 - u)) / 32;
      if (u == 0) {
        // With black to move the king gets one step more: test the square one rank back.
        // A pawn on rank 1 has no such square; it gets no bonus.
        int s2 = pos->side == BLACK ? s + 8 : s;
        if (s2 < 64 && !(BB_PAWN_SQUARE[WHITE][s2] & BB_SINGLE[bk])) passedSum += 350 - 50 * Row(s2);
      } else if (u < 10) {
        if (Col(bk) == Col(s) && bk < s)
          passedSum -= 20;
        else
          passedSum += 10 * DISTANCE[s][bk];
        if (abs(Col(wk) - Col(s)) == 1 && (Row(wk) == Row(s) || Row(wk) == Row(s) - 1)) passedSum += 12;
      }
    }
  }
  {
    const int u = pieceUnits[WHITE];
    for (Bitboard b = bPassed; b;) {
      int s = PopSquare(b);
      passedSum -= (PST_PASSED_MID.v[FLIP[s]] * u + PST_PASSED_END.v[FLIP[s]] * (32 - u)) / 32;
      if (u == 0) {
        int s2 = pos->side == WHITE ? s - 8 : s;
        if (s2 >= 0 && !(BB_PAWN_SQUARE[BLACK][s2] & BB_SINGLE[wk])) passedSum -= 50 * Row(s2);
      } else if (u < 10) {
        if (Col(wk) == Col(s) && wk > s)
          passedSum += 20;
        else
          passedSum -= 10 * DISTANCE[s][wk];
        if (abs(Col(bk) - Col(s)) == 1 && (Row(bk) == Row(s) || Row(bk) == Row(s) + 1)) passedSum -= 12;
      }
    }
  }
  passedSum += 150 * NeighbourFilePairs(wPassed & (RANK_BITS[1] | RANK_BITS[2]));
  passedSum -= 150 * NeighbourFilePairs(bPassed & (RANK_BITS[6] | RANK_BITS[5]));

  // Minor-piece outposts: defended squares no enemy pawn can ever attack,
  // and the squares in front of weak enemy pawns.
  const Bitboard wOutpost = OUTPOST_ZONE[WHITE] & pe->pawnAttacks[WHITE] & pe->neverAttacked[BLACK];
  const Bitboard bOutpost = OUTPOST_ZONE[BLACK] & pe->pawnAttacks[BLACK] & pe->neverAttacked[WHITE];
  const Bitboard wHole = OUTPOST_ZONE[WHITE] & ShiftSouth(pe->weak[BLACK]);
  const Bitboard bHole = OUTPOST_ZONE[BLACK] & ShiftNorth(pe->weak[WHITE]);

  // Knights.
  for (Bitboard b = bb[WN]; b;) {
    int s = PopSquare(b);
    positional += PST_KNIGHT.v[s];
    kingSafety[BLACK] += 3 * DISTANCE[s][bk] - 21;
  }
  positional += 5 * PopCount(bb[WN] & wOutpost) + 10 * PopCount(bb[WN] & wHole);
  for (Bitboard b = bb[BN]; b;) {
    int s = PopSquare(b);
    positional -= PST_KNIGHT.v[FLIP[s]];
    kingSafety[WHITE] += 3 * DISTANCE[s][wk] - 21;
  }
  positional -= 5 * PopCount(bb[BN] & bOutpost) + 10 * PopCount(bb[BN] & bHole);

  // Bishops.
  for (Bitboard b = bb[WB]; b;) {
    int s = PopSquare(b);
    positional += PST_BISHOP.v[s] + 3 * DiagonalMobility(pos, s);
    kingSafety[BLACK] += 3 * DISTANCE[s][bk] - 21;
    if ((s == A7 || s == B8) && On(pos, B6, BP) && On(pos, C7, BP)) positional -= 75;
    if ((s == H7 || s == G8) && On(pos, G6, BP) && On(pos, F7, BP)) positional -= 75;
  }
  positional += 4 * PopCount(bb[WB] & wOutpost) + 8 * PopCount(bb[WB] & wHole);
  for (Bitboard b = bb[BB]; b;) {
    int s = PopSquare(b);
    positional -= PST_BISHOP.v[FLIP[s]] + 3 * DiagonalMobility(pos, s);
    kingSafety[WHITE] += 3 * DISTANCE[s][wk] - 21;
    if ((s == A2 || s == B1) && On(pos, B3, WP) && On(pos, C2, WP)) positional += 75;
    if ((s == H2 || s == G1) && On(pos, G3, WP) && On(pos, F2, WP)) positional += 75;
  }
  positional -= 4 * PopCount(bb[BB] & bOutpost) + 8 * PopCount(bb[BB] & bHole);

  // Rooks.
  for (Bitboard b = bb[WR]; b;) {
    int s = PopSquare(b);
    if (Row(s) == 1 && Row(bk) <= 1) positional += 20;
    int k = Col(s) + 1;
    if (wRear[k] == 0) {
      positional += bRear[k] == 7 ? 15 : 10;
      kingSafety[BLACK] += 5 * abs(Col(s) - Col(bk)) - 35;
    }
    positional += RookMobility(pos, s, WR);
  }
  for (Bitboard b = bb[BR]; b;) {
    int s = PopSquare(b);
    if (Row(s) == 6 && Row(wk) >= 6) positional -= 20;
    int k = Col(s) + 1;
    if (bRear[k] == 7) {
      positional -= wRear[k] == 0 ? 15 : 10;
      kingSafety[WHITE] += 5 * abs(Col(s) - Col(wk)) - 35;
    }
    positional -= RookMobility(pos, s, BR);
  }

  // Queens: early in the game, only whether the queen is still at home.
  if (pos->ply >= 16 || (castling & (CASTLED_WK | CASTLED_WQ))) {
    for (Bitboard b = bb[WQ]; b;) {
      int s = PopSquare(b);
      if (Row(s) == 1 && Row(bk) <= 1) positional += 5;
      kingSafety[BLACK] += 5 * DISTANCE[s][bk] - 35;
    }
  } else if (cnt[WQ] > 0 && !On(pos, D1, WQ)) {
    positional -= 10;
  }
  if (pos->ply >= 16 || (castling & (CASTLED_BK | CASTLED_BQ))) {
    for (Bitboard b = bb[BQ]; b;) {
      int s = PopSquare(b);
      if (Row(s) == 6 && Row(wk) >= 6) positional -= 5;
      kingSafety[WHITE] += 5 * DISTANCE[s][wk] - 35;
    }
  } else if (cnt[BQ] > 0 && !On(pos, D8, BQ)) {
    positional += 10;
  }

  // King safety counts in proportion to the attacker's remaining force.
  int score = m0 + pawnSum + passedSum + positional +
              (pieceUnits[BLACK] * kingSafety[WHITE] - pieceUnits[WHITE] * kingSafety[BLACK]) / 32;

  // A lone minor piece cannot win.
  if (cnt[WP] == 0 && (mw == 400 || mw == 415) && score > 0) score = 0;
  if (cnt[BP] == 0 && (mb == 400 || mb == 415) && score < 0) score = 0;

  return pos->side == WHITE ? score : -score;
}
