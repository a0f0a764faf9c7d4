// The static evaluation: material plus one set of terms per colour, with
// king safety scaled by the attacker's force.
#include "eval/classic/evaluate.h"

#include <cstring>

#include "board/position.h"
#include "eval/classic/mobility.h"
#include "eval/classic/pawns.h"
#include "eval/classic/weights.h"

namespace {

// What the terms share: the position, its pawn entry, and the two sums that
// are only complete once both colours' pieces have been seen.
struct EvalInfo {
  const Position* pos;
  const PawnEntry* pawns;
  Bitboard occupied;
  int units[2];       // attacking force of each colour, 0 to FULL_FORCE
  int kingSafety[2];  // penalties of each colour's king, scaled by the enemy force
};

// Colour-relative geometry: every term is written from white's side and read
// for black on the vertically mirrored board.
constexpr Bitboard Bit(int s) { return 1ULL << (63 - s); }
constexpr Bitboard FlipVertical(Bitboard b) {
  Bitboard r = 0;
  for (int i = 0; i < 8; i++) r |= ((b >> (8 * i)) & 0xFF) << (8 * (7 - i));
  return r;
}
// A set given for white, with black's mirror image beside it.
struct SidePair {
  Bitboard b[2];
};
constexpr SidePair ForBoth(Bitboard white) { return {{white, FlipVertical(white)}}; }

template <int C> inline int RelativeSquare(int s) { return C == WHITE ? s : s ^ 56; }
template <int C> inline int RelativeRow(int s) { return C == WHITE ? Row(s) : 7 - Row(s); }
template <int C> inline Bitboard Forward(Bitboard b) { return C == WHITE ? ShiftNorth(b) : ShiftSouth(b); }
template <int C> inline Bitboard Backward(Bitboard b) { return C == WHITE ? ShiftSouth(b) : ShiftNorth(b); }
// One rank toward the colour's promotion rank, as a square step.
template <int C> constexpr int FORWARD_STEP = C == WHITE ? -8 : 8;

template <int C> inline Bitboard Pieces(const Position* pos, int kind) { return pos->bitboards[kind | C]; }

// Relative row 1 (the seventh rank), as the row of a square's bit.
template <int C> constexpr uint64_t SEVENTH_BIT_ROW = C == WHITE ? 6 : 1;

// File a's squares where a pawn of colour C counts as standing on it: a pawn
// on its own promotion rank (a position set up so) is left out, as the king's
// cover in the pawn entry leaves it out.
template <int C> constexpr Bitboard PAWN_FILE_A = C == WHITE ? 0x0080808080808080ULL : 0x8080808080808000ULL;

constexpr Bitboard RANK_7 = 0xFFULL << 48, RANK_6 = 0xFFULL << 40;
constexpr Bitboard RANK_5 = 0xFFULL << 32, RANK_4 = 0xFFULL << 24;
constexpr Bitboard FILES_C_TO_F = 0x3C3C3C3C3C3C3C3CULL;

// Where central pawns count.
constexpr SidePair CENTRE_AREA = ForBoth((RANK_6 | RANK_5 | RANK_4) & FILES_C_TO_F);
// Where minor-piece outposts count.
constexpr SidePair OUTPOST_ZONE = ForBoth(
    Bit(C4) | Bit(D4) | Bit(E4) | Bit(F4) | Bit(B5) | Bit(C5) | Bit(D5) | Bit(E5) | Bit(F5) |
    Bit(G5) | Bit(C6) | Bit(D6) | Bit(E6) | Bit(F6) | Bit(D7) | Bit(E7));
// Passed pawns close enough to promotion to count as a connected pair.
constexpr SidePair PASSER_PAIR_RANKS = ForBoth(RANK_7 | RANK_6);
// A bishop shut in by the enemy pawns on b6 and c7, or on g6 and f7.
constexpr SidePair TRAP_QUEEN_SIDE = ForBoth(Bit(A7) | Bit(B8));
constexpr SidePair TRAP_QUEEN_SIDE_PAWNS = ForBoth(Bit(B6) | Bit(C7));
constexpr SidePair TRAP_KING_SIDE = ForBoth(Bit(H7) | Bit(G8));
constexpr SidePair TRAP_KING_SIDE_PAWNS = ForBoth(Bit(G6) | Bit(F7));

constexpr int CASTLED[2] = {CASTLED_WK | CASTLED_WQ, CASTLED_BK | CASTLED_BQ};
constexpr int KING_SIDE_RIGHT[2] = {CASTLE_WK, CASTLE_BK};
constexpr int QUEEN_SIDE_RIGHT[2] = {CASTLE_WQ, CASTLE_BQ};

// The passed-pawn table blended between middle game and ending by the enemy
// force, per relative row (the tables are equal on every file).
struct PassedByForce {
  int v[FULL_FORCE + 1][8];
};
constexpr PassedByForce BlendPassed() {
  PassedByForce t{};
  for (int u = 0; u <= FULL_FORCE; u++)
    for (int row = 0; row < 8; row++)
      t.v[u][row] = (PST_PASSED_MID.v[8 * row] * u + PST_PASSED_END.v[8 * row] * (FULL_FORCE - u)) / FULL_FORCE;
  return t;
}
constexpr PassedByForce PASSED_BY_FORCE = BlendPassed();

constexpr int Abs(int x) { return x < 0 ? -x : x; }

// King distance in bytes, a quarter of the board's table: the evaluation
// reads it for every piece, and it shares the first-level cache with the
// position and its pawn entry. Rows by the king's square, columns by the other
// square's bit (63 ^ square, what the bit scan gives before its flip), so
// that neither index needs a flip.
struct Distances {
  uint8_t v[64][64];
};
constexpr Distances KingDistances() {
  Distances t{};
  for (int a = 0; a < 64; a++)
    for (int b = 0; b < 64; b++) {
      const int dr = Abs((a >> 3) - (b >> 3)), dc = Abs((a & 7) - (b & 7));
      t.v[a][63 ^ b] = (uint8_t)(dr > dc ? dr : dc);
    }
  return t;
}
constexpr Distances KING_DISTANCE = KingDistances();
inline const uint8_t* DistancesFrom(int king) { return KING_DISTANCE.v[king]; }

// The piece-square tables of the scanned pieces, by the square's bit and
// already mirrored for black.
struct BitTable {
  int v[2][64];
};
constexpr BitTable ByBit(const SquareTable& t) {
  BitTable r{};
  for (int s = 0; s < 64; s++) {
    r.v[WHITE][63 ^ s] = t.v[s];
    r.v[BLACK][63 ^ s] = t.v[s ^ 56];
  }
  return r;
}
constexpr BitTable KNIGHT_BY_BIT = ByBit(PST_KNIGHT);
constexpr BitTable BISHOP_BY_BIT = ByBit(PST_BISHOP);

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

// Both colours' counts of a piece kind in one load: the two codes are
// neighbours, white's count the low half (the machine is little-endian).
inline uint64_t CountPair(const Position* pos, int kind) {
  uint64_t v;
  memcpy(&v, &pos->count[kind], sizeof v);
  return v;
}

// Both colours' units at once, each half of the word one colour's sum.
void PieceUnits(const Position* pos, int units[2]) {
  const uint64_t u = MINOR_UNITS * (CountPair(pos, KNIGHT) + CountPair(pos, BISHOP)) +
                     ROOK_UNITS * CountPair(pos, ROOK) + QUEEN_UNITS * CountPair(pos, QUEEN);
  const int white = (int)(uint32_t)u, black = (int)(u >> 32);
  // A colour exceeds the full force only after promotions. Both halves are
  // tested at once: 31 added to a half reaches bit 6 exactly when it is over 32.
  static_assert(FULL_FORCE == 32, "the test adds FULL_FORCE - 1 and looks at bit 6");
  constexpr uint64_t ROUND_UP = (FULL_FORCE - 1) * (1 + (1ULL << 32)), OVER = ~0x3FULL & ~(0x3FULL << 32);
  if (!((u + ROUND_UP) & OVER)) {
    units[WHITE] = white;
    units[BLACK] = black;
    return;
  }
  units[WHITE] = white < FULL_FORCE ? white : FULL_FORCE;
  units[BLACK] = black < FULL_FORCE ? black : FULL_FORCE;
}

// By colour and castling bits: nothing once castled, else the lost rights.
struct CastlingTable {
  int v[2][256];
};
constexpr CastlingTable CastlingPenalties() {
  CastlingTable t{};
  for (int c = WHITE; c <= BLACK; c++)
    for (int bits = 0; bits < 256; bits++)
      if (!(bits & CASTLED[c]))
        t.v[c][bits] = ((bits & KING_SIDE_RIGHT[c]) ? 0 : LOST_KING_SIDE_RIGHT) +
                       ((bits & QUEEN_SIDE_RIGHT[c]) ? 0 : LOST_QUEEN_SIDE_RIGHT);
  return t;
}
constexpr CastlingTable CASTLING_PENALTY = CastlingPenalties();

// The king: centralised once the enemy force is small, else sheltered (a
// king-safety penalty). Both are looked up and one kept, without a branch:
// the force is no pattern a predictor can follow from one position to the
// next.
template <int C> int King(EvalInfo& ei) {
  const int k = ei.pos->king[C];
  const bool ending = ei.units[C ^ 1] < ENDGAME_FORCE;
  const int safety = ei.pawns->shelter[C][Col(k)] + PST_KING_MID.v[RelativeSquare<C>(k)] +
                     CASTLING_PENALTY.v[C][ei.pos->castling];
  ei.kingSafety[C] += ending ? 0 : safety;
  return ending ? PST_KING_END.v[RelativeSquare<C>(k)] : 0;
}

// Pawns blocked by own pieces, free central pawns and central duos.
template <int C> int PawnPlacement(const EvalInfo& ei) {
  const Position* pos = ei.pos;
  const Bitboard pawns = Pieces<C>(pos, PAWN);
  const Bitboard pieces = Pieces<C>(pos, KNIGHT) | Pieces<C>(pos, BISHOP) | Pieces<C>(pos, ROOK) |
                          Pieces<C>(pos, QUEEN);
  const Bitboard centre = pawns & CENTRE_AREA.b[C];
  const Bitboard freePawns = centre & Backward<C>(~ei.occupied);
  const Bitboard duos = centre & ShiftEast(centre);
  static_assert(FREE_CENTRE_PAWN == CENTRE_DUO, "one count serves both");
  // The centre area spans three ranks: the duos moved three ranks back (off
  // the area) share one count with the free pawns.
  return BLOCKED_BY_OWN_PIECE * PopCount(Forward<C>(pawns) & pieces) +
         FREE_CENTRE_PAWN * PopCount(freePawns | (C == WHITE ? duos >> 24 : duos << 24));
}

// Passed pawns: worth more as the enemy pieces come off; against a bare king
// a pawn outside its square runs; with few pieces the kings' places count.
template <int C> int PassedPawns(const EvalInfo& ei) {
  constexpr int T = C ^ 1;
  const Position* pos = ei.pos;
  const Bitboard passed = ei.pawns->passed & Pieces<C>(pos, PAWN);
  const int u = ei.units[T];
  const int ownKing = pos->king[C], enemyKing = pos->king[T];
  int sum = 0;
  for (Bitboard b = passed; b;) {
    const uint64_t i = PopBit(b);
    const int s = 63 ^ (int)i;
    sum += PASSED_BY_FORCE.v[u][RelativeRow<C>(s)];
    if (u == 0) {
      // With the enemy to move its king gets one step more: test the square
      // one rank back. A pawn on its first rank has no such square.
      const int s2 = pos->side == T ? s - FORWARD_STEP<C> : s;
      if (s2 >= 0 && s2 < 64 && !(BB_PAWN_SQUARE[C][s2] & BB_SINGLE[enemyKing]))
        sum += UNSTOPPABLE_BASE - UNSTOPPABLE_PER_ROW * RelativeRow<C>(s2);
    } else if (u < ENDGAME_FORCE) {
      const bool kingInFront =
          Col(enemyKing) == Col(s) && (C == WHITE ? enemyKing < s : enemyKing > s);
      sum += kingInFront ? KING_IN_FRONT_OF_PASSER : PASSER_KING_DISTANCE * DistancesFrom(enemyKing)[i];
      const int rowAhead = RelativeRow<C>(ownKing) - RelativeRow<C>(s);
      if (Abs(Col(ownKing) - Col(s)) == 1 && (rowAhead == 0 || rowAhead == -1)) sum += KING_BESIDE_PASSER;
    }
  }
  // A pair needs two pawns there; mostly there are none.
  const Bitboard far = passed & PASSER_PAIR_RANKS.b[C];
  if (far & (far - 1)) sum += CONNECTED_PASSERS * NeighbourFilePairs(far);
  return sum;
}

// Minor pieces in the outpost zone: on defended squares no enemy pawn can
// ever attack, and on the squares in front of weak enemy pawns.
template <int C> int MinorOutposts(const EvalInfo& ei) {
  const Bitboard knights = Pieces<C>(ei.pos, KNIGHT), bishops = Pieces<C>(ei.pos, BISHOP);
  if (!((knights | bishops) & OUTPOST_ZONE.b[C])) return 0;
  const PawnEntry* e = ei.pawns;
  const Bitboard own = Pieces<C>(ei.pos, PAWN);
  const Bitboard outposts =
      OUTPOST_ZONE.b[C] & Forward<C>(ShiftEast(own) | ShiftWest(own)) & e->neverAttacked[C ^ 1];
  const Bitboard holes = OUTPOST_ZONE.b[C] & Backward<C>(e->weak[C ^ 1]);
  return KNIGHT_OUTPOST * PopCount(knights & outposts) + KNIGHT_HOLE * PopCount(knights & holes) +
         BISHOP_OUTPOST * PopCount(bishops & outposts) + BISHOP_HOLE * PopCount(bishops & holes);
}

template <int C> int Knights(EvalInfo& ei) {
  const Bitboard knights = Pieces<C>(ei.pos, KNIGHT);
  const uint8_t* fromKing = DistancesFrom(ei.pos->king[C ^ 1]);
  int sum = 0;
  for (Bitboard b = knights; b;) {
    const uint64_t i = PopBit(b);
    sum += KNIGHT_BY_BIT.v[C][i];
    ei.kingSafety[C ^ 1] += MINOR_TROPISM * fromKing[i] + MINOR_TROPISM_BASE;
  }
  return sum;
}

template <int C> int Bishops(EvalInfo& ei) {
  constexpr int T = C ^ 1;
  const Bitboard bishops = Pieces<C>(ei.pos, BISHOP);
  const Bitboard enemyPawns = Pieces<T>(ei.pos, PAWN);
  const uint8_t* fromKing = DistancesFrom(ei.pos->king[T]);
  int sum = 0;
  for (Bitboard b = bishops; b;) {
    const uint64_t i = PopBit(b);
    sum += BISHOP_BY_BIT.v[C][i] + BISHOP_MOBILITY * DiagonalMobilityByBit(i, ei.occupied);
    ei.kingSafety[T] += MINOR_TROPISM * fromKing[i] + MINOR_TROPISM_BASE;
  }
  if (bishops & (TRAP_QUEEN_SIDE.b[C] | TRAP_KING_SIDE.b[C])) {
    if ((enemyPawns & TRAP_QUEEN_SIDE_PAWNS.b[C]) == TRAP_QUEEN_SIDE_PAWNS.b[C])
      sum += TRAPPED_BISHOP * PopCount(bishops & TRAP_QUEEN_SIDE.b[C]);
    if ((enemyPawns & TRAP_KING_SIDE_PAWNS.b[C]) == TRAP_KING_SIDE_PAWNS.b[C])
      sum += TRAPPED_BISHOP * PopCount(bishops & TRAP_KING_SIDE.b[C]);
  }
  return sum;
}

// Rooks see through each other along their lines.
template <int C> int Rooks(EvalInfo& ei) {
  constexpr int T = C ^ 1;
  const Bitboard rooks = Pieces<C>(ei.pos, ROOK);
  const Bitboard seen = ei.occupied & ~rooks;
  const int enemyKing = ei.pos->king[T];
  int sum = 0;
  for (Bitboard b = rooks; b;) {
    const int s = PopSquare(b);
    if (RelativeRow<C>(s) == 1 && RelativeRow<C>(enemyKing) <= 1) sum += ROOK_ON_SEVENTH;
    if (!(Pieces<C>(ei.pos, PAWN) & (PAWN_FILE_A<C> >> Col(s)))) {
      sum += Pieces<T>(ei.pos, PAWN) & (PAWN_FILE_A<T> >> Col(s)) ? ROOK_HALF_OPEN_FILE : ROOK_OPEN_FILE;
      ei.kingSafety[T] += ROOK_TROPISM * Abs(Col(s) - Col(enemyKing)) + ROOK_TROPISM_BASE;
    }
    sum += ROOK_RANK_MOBILITY * RankMobility(s, seen) + ROOK_FILE_MOBILITY * FileMobility(s, seen);
  }
  return sum;
}

// Early in the game an uncastled side only keeps its queen at home.
template <int C> int Queens(EvalInfo& ei) {
  constexpr int T = C ^ 1;
  const Position* pos = ei.pos;
  const Bitboard queens = Pieces<C>(pos, QUEEN);
  // Without a queen neither rule has anything to count.
  if (!queens) return 0;
  if (pos->ply < OPENING_PLIES && !(pos->castling & CASTLED[C]))
    return queens & Bit(RelativeSquare<C>(D1)) ? 0 : QUEEN_OUT_EARLY;
  const int enemyKing = pos->king[T];
  const uint8_t* fromKing = DistancesFrom(enemyKing);
  int sum = 0;
  for (Bitboard b = queens; b;) {
    const uint64_t i = PopBit(b);
    if ((i >> 3) == SEVENTH_BIT_ROW<C> && RelativeRow<C>(enemyKing) <= 1) sum += QUEEN_ON_SEVENTH;
    ei.kingSafety[T] += QUEEN_TROPISM * fromKing[i] + QUEEN_TROPISM_BASE;
  }
  return sum;
}

// Everything of one colour but material and the king-safety scaling. The
// sums do not depend on the order; of the orders measured, this one keeps
// few values on the stack and ran fastest.
template <int C> int Terms(EvalInfo& ei) {
  return Bishops<C>(ei) + Knights<C>(ei) + MinorOutposts<C>(ei) + Rooks<C>(ei) + Queens<C>(ei) +
         PawnPlacement<C>(ei) + PassedPawns<C>(ei) + King<C>(ei);
}

// King safety counts in proportion to the attacker's remaining force.
int ScaledKingSafety(const EvalInfo& ei) {
  return (ei.units[BLACK] * ei.kingSafety[WHITE] - ei.units[WHITE] * ei.kingSafety[BLACK]) / FULL_FORCE;
}

// A lone knight or bishop without pawns cannot win.
template <int C> bool HasLoneMinor(const Position* pos) {
  return pos->count[PAWN | C] == 0 && (pos->material[C] == VALUE[KNIGHT] || pos->material[C] == VALUE[BISHOP]);
}

}  // namespace

// Hand-tuned sum of terms, white minus black, returned for the side to move.
int EvaluateTerms(const Position* pos, PawnCache* pawns) {
  EvalInfo ei;
  ei.pos = pos;
  ei.pawns = ProbePawns(pawns, pos, (uint32_t)(pos->pawnhash >> 32));
  ei.occupied = ~pos->bitboards[0];
  PieceUnits(pos, ei.units);
  ei.kingSafety[WHITE] = ei.kingSafety[BLACK] = 0;

  const int black = Terms<BLACK>(ei);
  const int white = Terms<WHITE>(ei);
  const int material = pos->material[WHITE] - pos->material[BLACK];
  int score = material + ei.pawns->score + white - black + ScaledKingSafety(ei);

  // The pawn count first: it nearly always decides, and always the same way.
  if (HasLoneMinor<WHITE>(pos) && score > 0) score = 0;
  if (HasLoneMinor<BLACK>(pos) && score < 0) score = 0;
  return ForSideToMove(pos, score);
}
