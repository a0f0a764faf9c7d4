// Endings the modern style must know, judged from the material first: most
// positions leave after a few counts.
#include "eval/modern/endgame.h"

#include "eval/modern/kbnk.h"

const char* const ENDGAME_RULE_NAME[ENDGAME_RULE_COUNT] = {
  "none",
  "no mating material",
  "no mating material for the side ahead",
  "wrong rook's pawn",
  "KBNK",
  "pawnless, a small edge",
  "opposite-coloured bishops",
  "one pawn ahead on one wing",
};

namespace {

constexpr Bitboard DARK = 0x55AA55AA55AA55AAULL;  // a1's colour
constexpr Bitboard FILE_A = 0x8080808080808080ULL;
constexpr Bitboard FILE_H = 0x0101010101010101ULL;

int Minors(const Position* pos, int c) { return pos->count[WN | c] + pos->count[WB | c]; }
int Majors(const Position* pos, int c) { return pos->count[WR | c] + pos->count[WQ | c]; }
int NonPawnMaterial(const Position* pos, int c) {
  return pos->material[c] - VALUE[WP] * pos->count[WP | c];
}
bool Bare(const Position* pos, int c) { return pos->material[c] == 0; }

// Bishops alone (and kings): with all of them on one colour no mate exists.
bool BishopsOfOneColour(const Position* pos) {
  const Bitboard* bb = pos->bitboards;
  const Bitboard bishops = bb[WB] | bb[BB];
  const Bitboard men = bb[14 + WHITE] | bb[14 + BLACK];
  if (men != (bishops | bb[WK] | bb[BK])) return false;
  return (bishops & DARK) == 0 || (bishops & ~DARK) == 0;
}

// No pawns, and neither side can force a mate whatever the other does.
bool NoMatingMaterial(const Position* pos) {
  if (pos->count[WP] || pos->count[BP]) return false;
  if (Majors(pos, WHITE) == 0 && Majors(pos, BLACK) == 0 && Minors(pos, WHITE) <= 1 &&
      Minors(pos, BLACK) <= 1)
    return true;
  if (BishopsOfOneColour(pos)) return true;
  // Two knights cannot force a mate on a bare king.
  for (int c = 0; c < 2; c++)
    if (Bare(pos, 1 - c) && pos->material[c] == 2 * VALUE[WN] && pos->count[WN | c] == 2) return true;
  return false;
}

// Strong's pawns, all on one rook file, with at most a bishop that does not
// cover the promotion square, against a bare king that holds the corner: on
// it or beside it, or (with no bishop) on the file ahead of the pawns.
bool WrongRookPawn(const Position* pos, int strong) {
  const int weak = 1 - strong;
  if (!Bare(pos, weak) || pos->count[WP | strong] == 0) return false;
  if (Majors(pos, strong) || pos->count[WN | strong] || pos->count[WB | strong] > 1) return false;
  const Bitboard* bb = pos->bitboards;
  const Bitboard pawns = bb[WP | strong];
  const bool fileA = (pawns & ~FILE_A) == 0, fileH = (pawns & ~FILE_H) == 0;
  if (!fileA && !fileH) return false;
  const int corner = strong == WHITE ? (fileA ? A8 : H8) : (fileA ? A1 : H1);
  if (pos->count[WB | strong] && ((bb[WB | strong] & DARK) != 0) == ((BB_SINGLE[corner] & DARK) != 0))
    return false;
  const int k = pos->king[weak];
  if (DISTANCE[k][corner] <= 1) return true;
  if (pos->count[WB | strong]) return false;
  // The most advanced pawn, and the file from it to the corner.
  const int front = strong == WHITE ? LastSquare(pawns) : FirstSquare(pawns);
  const Bitboard ahead = strong == WHITE ? BB_NORTH[front] : BB_SOUTH[front];
  return (ahead & BB_SINGLE[k]) != 0;
}

// The side ahead without pawns cannot win with at most a minor piece, nor
// with bishops of one colour.
bool CannotWin(const Position* pos, int strong) {
  if (pos->count[WP | strong]) return false;
  if (NonPawnMaterial(pos, strong) <= VALUE[WB]) return true;
  const Bitboard* bb = pos->bitboards;
  const Bitboard pieces = bb[14 + strong] & ~bb[WK | strong];
  return pieces == bb[WB | strong] && ((pieces & DARK) == 0 || (pieces & ~DARK) == 0);
}

// Out of SCALE_FULL, what is left of the score of the side ahead.
const int SCALE_FULL = 64;
const int SCALE_PAWNLESS_VS_MINOR = 8;    // e.g. rook against a minor
const int SCALE_PAWNLESS = 16;            // e.g. rook and minor against rook
const int SCALE_BISHOPS_ONE_PAWN = 24;    // opposite bishops alone, a pawn ahead at most
const int SCALE_BISHOPS_TWO_PAWNS = 40;
const int SCALE_BISHOPS_WITH_PIECES = 48;  // and a rook or a knight each
const int SCALE_ONE_WING = 40;

constexpr Bitboard QUEEN_SIDE = 0xF0F0F0F0F0F0F0F0ULL;  // files a to d

// The same rooks, queens and minor pieces on both sides.
bool SamePieces(const Position* pos) {
  const int32_t* n = pos->count;
  return n[WR] == n[BR] && n[WQ] == n[BQ] && n[WN] + n[WB] == n[BN] + n[BB];
}

// The scale of strong's score, and the rule behind it.
int ScaleFor(const Position* pos, int strong, int* rule) {
  const int weak = 1 - strong;
  const int32_t* n = pos->count;
  const Bitboard* bb = pos->bitboards;
  // A queen against minor pieces alone wins too often for a scale.
  if (n[WP | strong] == 0 && NonPawnMaterial(pos, strong) - NonPawnMaterial(pos, weak) <= VALUE[WB] &&
      !(n[WQ | strong] && Majors(pos, weak) == 0)) {
    *rule = ENDGAME_PAWNLESS;
    return NonPawnMaterial(pos, weak) <= VALUE[WB] ? SCALE_PAWNLESS_VS_MINOR : SCALE_PAWNLESS;
  }
  if (!SamePieces(pos) || NonPawnMaterial(pos, weak) == 0) return SCALE_FULL;
  // With more pieces beside them the bishops' colours decide less.
  if (n[WB] == 1 && n[BB] == 1 && ((bb[WB] & DARK) != 0) != ((bb[BB] & DARK) != 0) &&
      NonPawnMaterial(pos, strong) <= VALUE[WB] + VALUE[WR]) {
    *rule = ENDGAME_OPPOSITE_BISHOPS;
    if (n[WN] || n[WR]) return SCALE_BISHOPS_WITH_PIECES;
    const int ahead = n[WP | strong] - n[WP | weak];
    if (ahead <= 1) return SCALE_BISHOPS_ONE_PAWN;
    if (ahead == 2) return SCALE_BISHOPS_TWO_PAWNS;
    return SCALE_FULL;
  }
  const Bitboard pawns = bb[WP] | bb[BP];
  if (n[WP | strong] - n[WP | weak] == 1 && ((pawns & QUEEN_SIDE) == 0 || (pawns & ~QUEEN_SIDE) == 0)) {
    *rule = ENDGAME_ONE_WING;
    return SCALE_ONE_WING;
  }
  return SCALE_FULL;
}

}  // namespace

EndgameVerdict JudgeEndgame(const Position* pos, int eval) {
  // Most positions: pawns of both colours on both wings, and not a lone
  // bishop each. No rule here applies to them.
  const int32_t* n = pos->count;
  const Bitboard pawns = pos->bitboards[WP] | pos->bitboards[BP];
  if (n[WP] && n[BP] && (pawns & QUEEN_SIDE) && (pawns & ~QUEEN_SIDE) && (n[WB] != 1 || n[BB] != 1))
    return {ENDGAME_NONE, eval};
  // Set-ups without exactly one king a side are scored as they come.
  if (n[WK] != 1 || n[BK] != 1) return {ENDGAME_NONE, eval};
  if (NoMatingMaterial(pos)) return {ENDGAME_NO_MATE, 0};
  if (WrongRookPawn(pos, WHITE) || WrongRookPawn(pos, BLACK)) return {ENDGAME_WRONG_ROOK_PAWN, 0};
  for (int c = 0; c < 2; c++)
    if (IsKbnk(pos, c)) {
      const int s = ScoreKbnk(pos, c);
      return {ENDGAME_KBNK, c == pos->side ? s : -s};
    }
  if (eval == 0) return {ENDGAME_NONE, eval};
  const int strong = eval > 0 ? pos->side : 1 - pos->side;
  if (CannotWin(pos, strong)) return {ENDGAME_CANNOT_WIN, 0};
  int rule = ENDGAME_NONE;
  const int scale = ScaleFor(pos, strong, &rule);
  if (scale == SCALE_FULL) return {ENDGAME_NONE, eval};
  return {rule, eval * scale / SCALE_FULL};
}
