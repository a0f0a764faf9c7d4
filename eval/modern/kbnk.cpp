// The drive of KBNK: the lone king is pushed to the edge and along it to a
// corner the bishop covers, the strong king close, the knight near.
#include "eval/modern/kbnk.h"

namespace {

constexpr Bitboard DARK = 0x55AA55AA55AA55AAULL;  // a1's colour

const int KBNK_BASE = 900;
const int KBNK_CORNER = 24;  // per step nearer the right corner
const int KBNK_EDGE = 12;    // per step nearer the edge
const int KBNK_KINGS = 8;    // per step between the kings
const int KBNK_KNIGHT = 3;   // per step from the knight to the lone king

int FileDistance(int a, int b) { return Col(a) > Col(b) ? Col(a) - Col(b) : Col(b) - Col(a); }
int RankDistance(int a, int b) { return Row(a) > Row(b) ? Row(a) - Row(b) : Row(b) - Row(a); }
int StepsAlong(int a, int b) { return FileDistance(a, b) + RankDistance(a, b); }

int EdgeDistance(int sq) {
  const int f = Col(sq) < 4 ? Col(sq) : 7 - Col(sq), r = Row(sq) < 4 ? Row(sq) : 7 - Row(sq);
  return f < r ? f : r;
}

}  // namespace

bool IsKbnk(const Position* pos, int strong) {
  const int32_t* n = pos->count;
  return pos->material[1 - strong] == 0 && n[WB | strong] == 1 && n[WN | strong] == 1 &&
         pos->material[strong] == VALUE[WB] + VALUE[WN];
}

int ScoreKbnk(const Position* pos, int strong) {
  const Bitboard* bb = pos->bitboards;
  const int k = pos->king[1 - strong], own = pos->king[strong];
  const int knight = FirstSquare(bb[WN | strong]);
  // The corners of the bishop's colour: a1 and h8 for dark, a8 and h1 for light.
  const bool dark = (bb[WB | strong] & DARK) != 0;
  const int c1 = dark ? A1 : A8, c2 = dark ? H8 : H1;
  const int a = StepsAlong(k, c1), b = StepsAlong(k, c2);
  const int corner = a < b ? a : b;
  return KBNK_BASE + KBNK_CORNER * (7 - corner) + KBNK_EDGE * (3 - EdgeDistance(k)) -
         KBNK_KINGS * DISTANCE[own][k] - KBNK_KNIGHT * DISTANCE[knight][k];
}
