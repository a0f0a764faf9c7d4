/*
 * Pins the square numbering, the set operations, the move word and the lookup tables, by
 * hand-worked values and by comparing tables with each other. Squares run from A8 = 0 to H1 = 63,
 * and square s is bit 63 - s. Expected sets are built from BB_SINGLE, which the first test ties to
 * literal values. The slider and ray tests take the attack and between sets as their reference, so
 * a wrong entry there can fail them too.
 */
#include <gtest/gtest.h>

#include "board/position.h"
#include "tests/unit/xorshift.h"

static Bitboard Set(std::initializer_list<int> squares) {
  Bitboard b = 0;
  for (int s : squares) b |= BB_SINGLE[s];
  return b;
}

TEST(Vocabulary, BitOrderScanAndCount) {
  EXPECT_EQ(BB_SINGLE[A8], 0x8000000000000000ULL);
  EXPECT_EQ(BB_SINGLE[H1], 1ULL);
  EXPECT_EQ(FirstSquare(BB_SINGLE[A8]), A8);
  EXPECT_EQ(FirstSquare(BB_SINGLE[H1]), H1);
  Bitboard b = Set({A8, H1});
  // PopSquare takes the lowest set bit, so the highest-numbered square comes out first. It shrinks
  // b on each call, and an empty set gives 64, one past the last square.
  EXPECT_EQ(PopSquare(b), H1);
  EXPECT_EQ(b, BB_SINGLE[A8]);
  EXPECT_EQ(PopSquare(b), A8);
  EXPECT_EQ(PopSquare(b), 64);
  EXPECT_EQ(PopCount(0), 0);
  EXPECT_EQ(PopCount(~0ULL), 64);
  // Every single square scans back to itself, and a full walk goes H1 .. A8.
  Bitboard all = ~0ULL;
  for (int expect = 63; expect >= 0; expect--) {
    EXPECT_EQ(FirstSquare(BB_SINGLE[expect]), expect);
    EXPECT_EQ(PopSquare(all), expect);
  }
  for (Bitboard x : {0x123456789ABCDEFULL, 0xF0F0F0F00F0F0F0FULL, 0x8000000000000001ULL})
    EXPECT_EQ(PopCount(x), __builtin_popcountll(x));
  // LastSquare is the other end: the lowest-numbered square of a set.
  EXPECT_EQ(LastSquare(Set({A8, H1})), A8);
  EXPECT_EQ(LastSquare(Set({C3, E5, G7})), G7);
  for (int s = 0; s < 64; s++) EXPECT_EQ(LastSquare(BB_SINGLE[s] | BB_SINGLE[H1]), s);
}

TEST(Vocabulary, ShiftsDoNotWrap) {
  // East is one bit down: without a file mask h4 (39) would land on a3 (40), and a4 (32) going
  // west on h5 (31).
  EXPECT_EQ(ShiftEast(BB_SINGLE[H4]), 0ULL);
  EXPECT_EQ(ShiftWest(BB_SINGLE[A4]), 0ULL);
  EXPECT_EQ(ShiftNorth(BB_SINGLE[E1]), BB_SINGLE[E2]);
  EXPECT_EQ(ShiftEast(BB_SINGLE[D4]), BB_SINGLE[E4]);
  EXPECT_EQ(ShiftWest(BB_SINGLE[D4]), BB_SINGLE[C4]);
}

TEST(Vocabulary, MoveWordFields) {
  Move m = MakeMoveWord(E2, E4, WP, 0, 0);
  EXPECT_EQ(MoveFrom(m), 52);
  EXPECT_EQ(MoveTo(m), 36);
  EXPECT_EQ(MovePiece(m), WP);
  // The from square starts at bit 18, the to square at bit 12 and the moving piece at bit 8.
  EXPECT_EQ(m, (52u << 18) | (36u << 12) | (2u << 8));
  Move promo = MakeMoveWord(G7, H8, WP, BR, WQ);
  EXPECT_EQ(MoveFrom(promo), 14);
  EXPECT_EQ(MoveTo(promo), 7);
  EXPECT_EQ(MoveCaptured(promo), BR);
  EXPECT_EQ(MovePromotion(promo), WQ);
  EXPECT_TRUE(IsTactical(promo));
  EXPECT_FALSE(IsTactical(m));
}

TEST(Tables, NeighboursAndAttackSets) {
  EXPECT_EQ(NEXT_SQUARE[DIR_EAST][H8], 64);
  EXPECT_EQ(NEXT_SQUARE[DIR_NORTH][A8], 64);
  EXPECT_EQ(NEXT_SQUARE[DIR_SOUTH_EAST][G7], H6);
  // Index 8 is a knight step, two files east and one rank north; from g1 it leaves the board,
  // hence 64.
  EXPECT_EQ(NEXT_SQUARE[8][A1], C2);
  EXPECT_EQ(NEXT_SQUARE[8][G1], 64);
  EXPECT_EQ(BB_KNIGHT_ATTACKS[A8], Set({B6, C7}));
  EXPECT_EQ(PopCount(BB_KNIGHT_ATTACKS[D4]), 8);
  EXPECT_EQ(BB_KING_ATTACKS[H1], Set({G1, G2, H2}));
  EXPECT_EQ(BB_PAWN_ATTACKS[WHITE][A2], Set({B3}));
  EXPECT_EQ(BB_PAWN_ATTACKS[WHITE][E8], 0ULL);
  EXPECT_EQ(BB_PAWN_ATTACKS[BLACK][H7], Set({G6}));
  EXPECT_EQ(BB_BETWEEN[A1][H8], Set({B2, C3, D4, E5, F6, G7}));
  // The set between excludes both ends and is empty for squares that share no line, touch or
  // coincide.
  EXPECT_EQ(BB_BETWEEN[A1][B3], 0ULL);
  EXPECT_EQ(BB_BETWEEN[E4][E5], 0ULL);
  EXPECT_EQ(BB_BETWEEN[E4][E4], 0ULL);
  for (int a = 0; a < 64; a++) {
    EXPECT_EQ(PopCount(BB_ROOK_ATTACKS[a]), 14);
    EXPECT_EQ(BB_QUEEN_ATTACKS[a], BB_ROOK_ATTACKS[a] | BB_BISHOP_ATTACKS[a]);
    EXPECT_EQ(FLIP[a], a ^ 56);
    EXPECT_EQ(DISTANCE[a][a], 0);
    for (int b = 0; b < 64; b++) EXPECT_EQ(BB_BETWEEN[a][b], BB_BETWEEN[b][a]);
  }
  EXPECT_EQ(PopCount(BB_BISHOP_ATTACKS[A1]), 7);
  EXPECT_EQ(PopCount(BB_BISHOP_ATTACKS[D4]), 13);
  EXPECT_EQ(DISTANCE[A1][H8], 7);
  EXPECT_EQ(DISTANCE[E4][F6], 2);
  EXPECT_EQ(BB_NORTH[E4], Set({E5, E6, E7, E8}));
  EXPECT_EQ(BB_SOUTH[E4], Set({E3, E2, E1}));
  EXPECT_EQ(BB_NORTH[E8], 0ULL);
  EXPECT_EQ(BB_SOUTH[E1], 0ULL);
}

TEST(Tables, PawnSquares) {
  // The square spans as many files to each side as the pawn has steps to its last rank: four from
  // e4, which covers a to h, but one from a7, which leaves a and b.
  const Bitboard RANKS_4_TO_8 = 0xFFFFFFFFFF000000ULL;
  EXPECT_EQ(BB_PAWN_SQUARE[WHITE][E4], RANKS_4_TO_8);
  EXPECT_EQ(BB_PAWN_SQUARE[WHITE][A7], Set({A7, A8, B7, B8}));
  EXPECT_EQ(BB_PAWN_SQUARE[WHITE][E8], Set({E8}));
  EXPECT_EQ(BB_PAWN_SQUARE[BLACK][E5], 0x000000FFFFFFFFFFULL);
  EXPECT_EQ(BB_PAWN_SQUARE[BLACK][H2], Set({H2, H1, G2, G1}));
}

// A slider reaches t exactly when t is on one of its empty-board rays and
// nothing stands between: the lookup tables must agree with that for every
// square and a spread of occupancies, edges and blockers on the target included.
TEST(Tables, SliderLookupsMatchBetweenSets) {
  XorShift rng{0x9E3779B97F4A7C15ULL};
  auto next = [&rng] { return rng.Next(); };
  for (int s = 0; s < 64; s++) {
    for (int trial = 0; trial < 300; trial++) {
      Bitboard occ = next() & next();  // about a quarter of the board
      if (trial == 0) occ = 0;
      if (trial == 1) occ = ~0ULL;
      Bitboard bishop = 0, rook = 0;
      for (int t = 0; t < 64; t++) {
        // Off the lines of s the between set is empty and free is true, so the attack mask must
        // rule t out. A blocker on t itself is not between, so its square still counts as reached.
        bool free = !(BB_BETWEEN[s][t] & occ);
        if (free && (BB_BISHOP_ATTACKS[s] & BB_SINGLE[t])) bishop |= BB_SINGLE[t];
        if (free && (BB_ROOK_ATTACKS[s] & BB_SINGLE[t])) rook |= BB_SINGLE[t];
      }
      ASSERT_EQ(BishopAttacks(s, occ), bishop) << "square " << s << " occ " << occ;
      ASSERT_EQ(RookAttacks(s, occ), rook) << "square " << s << " occ " << occ;
      ASSERT_EQ(QueenAttacks(s, occ), bishop | rook);
    }
  }
}

TEST(Tables, RaysRunToTheEdge) {
  EXPECT_EQ(BB_RAY[DIR_NORTH][E4], Set({E5, E6, E7, E8}));
  EXPECT_EQ(BB_RAY[DIR_SOUTH_WEST][C3], Set({B2, A1}));
  EXPECT_EQ(BB_RAY[DIR_EAST][H5], 0ULL);
  for (int s = 0; s < 64; s++) {
    Bitboard diagonal = 0, straight = 0;
    // A ray leaves out its origin, so the four joined must equal the bishop's empty-board set
    // exactly.
    for (int d : {DIR_NORTH_EAST, DIR_NORTH_WEST, DIR_SOUTH_WEST, DIR_SOUTH_EAST}) diagonal |= BB_RAY[d][s];
    for (int d : {DIR_EAST, DIR_NORTH, DIR_WEST, DIR_SOUTH}) straight |= BB_RAY[d][s];
    EXPECT_EQ(diagonal, BB_BISHOP_ATTACKS[s]);
    EXPECT_EQ(straight, BB_ROOK_ATTACKS[s]);
  }
}
