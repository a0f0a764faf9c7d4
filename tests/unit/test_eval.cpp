// Static evaluation: hand-checked scores, the cheap exits and caps, the pawn
// cache entry, mirror symmetry, and positions the tables do not foresee.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/eval.h"
#include "eval/mirrortest.h"
#include "eval/mobility.h"
#include "eval/pawns.h"
#include "frontend/state.h"
#include "search/tt.h"
#include "shell/utils.h"
#include "tests/unit/xorshift.h"

namespace {

void InitOnce() {
  static bool done = false;
  if (done) return;
  InitBitboards();
  InitHashKeys();
  uciMode = true;
  if (!hashTable) AllocHash();
  uciMode = false;
  if (!gamePosition) gamePosition = NewPosition();
  done = true;
}

struct EvalTest : testing::Test {
  Position* pos = nullptr;
  void SetUp() override {
    InitOnce();
    pos = NewPosition();
  }
  void TearDown() override { FreePosition(pos); }
  int Eval(const char* fen, int alpha = -50000, int beta = 50000) {
    EXPECT_EQ(SetFen(pos, fen), 1) << fen;
    return Evaluate(pos, alpha, beta);
  }
};

Bitboard Squares(std::initializer_list<int> squares) {
  Bitboard b = 0;
  for (int s : squares) b |= BB_SINGLE[s];
  return b;
}

TEST_F(EvalTest, ScoresOfPositions) {
  struct {
    const char* fen;
    int score;
  } cases[] = {
    {START_FEN, 0},
    // Bare minor piece: drawn whoever moves; two knights are not.
    {"8/8/8/4k3/8/8/8/4KB2 w - - 0 1", 0},
    {"4k3/8/8/8/8/8/8/4KN2 b - - 0 1", 0},
    {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", 796},
    // A lone minor piece never scores above 0 for its side; minor against
    // minor is 0 both ways.
    {"4k3/7p/8/8/2B5/8/8/4K3 w - - 0 1", 0},
    {"4k3/7p/8/8/2B5/8/8/4K3 b - - 0 1", 0},
    {"4k3/8/8/2n5/8/8/7P/4K3 b - - 0 1", 0},
    {"4k3/8/8/2n5/8/8/8/2B1K3 w - - 0 1", 0},
    {"4k3/8/8/2n5/8/8/8/2B1K3 b - - 0 1", 0},
    // Pawn ending square rule: a7 runs against a king on h1, not one on b8.
    {"8/P7/8/8/8/8/8/K6k w - - 0 1", 515},
    {"8/P7/8/8/8/8/8/K6k b - - 0 1", -465},
    {"1k6/P7/8/8/8/8/8/K7 w - - 0 1", 205},
    // A rook on the open file next to the enemy king's file weighs on it more
    // than one two files away.
    {"4k3/8/8/8/3R4/8/8/3Q2K1 w - - 0 1", 1874},
    {"4k3/8/8/8/2R5/8/8/3Q2K1 w - - 0 1", 1872},
    // Knight outpost, passed pawns with few pieces, weak pawns, free centre pawn.
    {"1n4k1/1p4pp/8/4N3/3P4/8/6PP/6K1 w - - 0 1", 55},
    {"1n4k1/1p4pp/8/4N3/3P4/8/6PP/6K1 b - - 0 1", -55},
    // Connected passers on b6 and c7 (+150), both outside the king's square
    // (one rank further back when black moves), beside an open-file rook.
    {"6k1/2P5/1P6/8/8/8/8/R5K1 w - - 0 1", 1750},
    {"6k1/2P5/1P6/8/8/8/8/R5K1 b - - 0 1", -1650},
    // Bishop shut in on b8 by b6 and c7 (-75), against passers with few pieces.
    {"1B2k3/2p5/1p6/8/8/8/8/4K3 w - - 0 1", -25},
    // Rooks look through each other; two rooks are exactly enough force for
    // the enemy king to be judged by its shelter.
    {"4k3/8/8/8/8/8/8/RR2K3 w - - 0 1", 1306},
    // A queen out early costs 10 before the 16th half-move; afterwards it
    // weighs on the enemy king instead.
    {"rnbqkbnr/pppppppp/8/8/8/3Q4/PPPPPPPP/RNB1KBNR w KQkq - 0 1", -20},
    {"rnbqkbnr/pppppppp/8/8/8/3Q4/PPPPPPPP/RNB1KBNR w KQkq - 0 9", 0},
  };
  for (auto& c : cases) EXPECT_EQ(Eval(c.fen), c.score) << c.fen;
}

// Full black force (32 units) makes the white king-safety sum count exactly.
TEST_F(EvalTest, CastlingPenalty) {
  const int none = Eval("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w kq - 0 20");
  EXPECT_EQ(Eval("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w Kkq - 0 20"), none + 20);
  EXPECT_EQ(Eval("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 20") -
                Eval("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w kq - 0 20"),
            30);

  // The same king on g1 with no rights: castled costs nothing, walked costs 30.
  const int walked = Eval("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 b kq - 0 20");
  ASSERT_EQ(SetFen(pos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w KQkq - 0 20"), 1);
  Move castle = MoveFromCoord(pos, "e1g1");
  ASSERT_NE(castle, 0u);
  ASSERT_EQ(MakeMove(pos, castle), 1);
  ASSERT_TRUE(pos->castling & CASTLED_WK);
  EXPECT_EQ(Evaluate(pos, -50000, 50000), walked - 30);  // black's view
}

TEST_F(EvalTest, LazyExitAtTheBound) {
  // White a queen up: the window ends the evaluation before the pawn cache.
  const char* queenUp = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  uciMode = true;
  ResizeHash(1);
  uciMode = false;
  ASSERT_EQ(SetFen(pos, queenUp), 1);
  PawnEntry* slot = &pawnTable[(uint32_t)(pos->hash >> 32) % (uint32_t)pawnEntries];
  EXPECT_EQ(Evaluate(pos, -50, 50), 50);
  pos->side = BLACK;
  EXPECT_EQ(Evaluate(pos, -50, 50), -50);
  EXPECT_NE(slot->key, (uint32_t)(pos->hash >> 32));

  // A bishop up is exactly the margin: beta 0 still evaluates, beta -1 does not.
  ASSERT_EQ(SetFen(pos, "rn1qkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 1);
  EXPECT_EQ(Evaluate(pos, -50000, -1), -1);
  EXPECT_NE(slot->key, (uint32_t)(pos->hash >> 32));
  const int full = Evaluate(pos, -50000, 0);
  EXPECT_EQ(slot->key, (uint32_t)(pos->hash >> 32));
  EXPECT_EQ(full, Evaluate(pos, -50000, 50000));
  EXPECT_NE(full, 0);
  pos->side = BLACK;
  EXPECT_EQ(Evaluate(pos, 1, 50000), 1);
  EXPECT_EQ(Evaluate(pos, 0, 50000), -full);
}

TEST_F(EvalTest, PawnEntry) {
  PawnEntry e;
  ASSERT_EQ(SetFen(pos, START_FEN), 1);
  EvaluatePawns(pos, &e);
  EXPECT_EQ(e.key, (uint32_t)(pos->hash >> 32));
  EXPECT_EQ(e.score, 0);
  EXPECT_EQ(e.passed, 0u);
  EXPECT_EQ(e.weak[WHITE] | e.weak[BLACK], 0u);
  EXPECT_EQ(e.pawnAttacks[WHITE], Squares({A3, B3, C3, D3, E3, F3, G3, H3}));
  EXPECT_EQ(e.pawnAttacks[BLACK], Squares({A6, B6, C6, D6, E6, F6, G6, H6}));
  for (int k = 1; k <= 8; k++) {
    EXPECT_EQ(e.rearRow[WHITE][k], 6);
    EXPECT_EQ(e.rearRow[BLACK][k], 1);
  }
  EXPECT_EQ(e.rearRow[WHITE][0] + e.rearRow[WHITE][9], 0);
  EXPECT_EQ(e.rearRow[BLACK][0] + e.rearRow[BLACK][9], 14);

  // Doubled and isolated: only the rear pawn pays for the doubling.
  ASSERT_EQ(SetFen(pos, "4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1"), 1);
  EvaluatePawns(pos, &e);
  EXPECT_EQ(e.score, 2 + 6 - 12 - 5 - 5);
  EXPECT_EQ(e.passed, Squares({E2, E3}));
  EXPECT_EQ(e.weak[WHITE], Squares({E2, E3}));
  EXPECT_EQ(e.rearRow[WHITE][5], 6);
  // The pawns can attack the d- and f-files from rank 3 up, nothing else.
  EXPECT_EQ(e.neverAttacked[WHITE] & Squares({D2, F2, E8, D3, F8, C4}), Squares({D2, F2, E8, C4}));
  EXPECT_EQ(e.pawnAttacks[WHITE], Squares({D3, F3, D4, F4}));

  struct {
    const char* fen;
    Bitboard passed, weakWhite;
  } cases[] = {
    {"4k3/8/8/4p3/3P4/8/8/4K3 w - - 0 1", Squares({}), Squares({D4})},
    {"4k3/8/8/8/3Pp3/8/8/4K3 w - - 0 1", Squares({D4, E4}), Squares({D4})},
    {"4k3/8/8/1P6/2P5/8/8/4K3 w - - 0 1", Squares({B5, C4}), Squares({C4})},
    {"4k3/8/2P5/1P6/8/8/8/4K3 w - - 0 1", Squares({B5, C6}), Squares({B5})},
  };
  for (auto& c : cases) {
    ASSERT_EQ(SetFen(pos, c.fen), 1);
    EvaluatePawns(pos, &e);
    EXPECT_EQ(e.passed, c.passed) << c.fen;
    EXPECT_EQ(e.weak[WHITE], c.weakWhite) << c.fen;
  }

  // The pawnless structure fills slot 0 over its preset key.
  uciMode = true;
  ResizeHash(1);
  uciMode = false;
  ASSERT_EQ(pawnTable[0].key, 1u);
  EXPECT_EQ(Eval("4k3/8/8/8/8/8/8/R3K3 w - - 0 1") > 0, true);
  EXPECT_EQ(pawnTable[0].key, 0u);
  EXPECT_EQ(pawnTable[0].score, 0);
  EXPECT_EQ(pawnTable[0].passed, 0u);
}

// Rear rows of doubled and tripled pawns and of pawns on the edge ranks (which
// a FEN can set), and the entry of the mirrored structure: the same rows seen
// from the other side and the score negated.
TEST_F(EvalTest, PawnEntryRearRowsAndMirror) {
  struct {
    const char* fen;
    int file, whiteRear, blackRear;
  } cases[] = {
    {"4k3/4p3/4p3/8/8/4P3/4P3/4K3 w - - 0 1", 4, 6, 1},  // doubled both sides
    {"4k3/p7/p7/p7/P7/P7/P7/4K3 w - - 0 1", 0, 6, 1},    // tripled both sides
    {"4k3/8/7p/7P/7p/8/8/4K3 w - - 0 1", 7, 3, 2},       // black in front and behind
    {"P3k3/8/8/8/8/8/P7/p3K3 w - - 0 1", 0, 6, 7},       // a8 and a1 count for no one
    {"P3k3/8/8/8/8/8/8/p3K3 w - - 0 1", 0, 0, 7},
    {"3k4/8/2p5/8/8/8/8/2P1K3 w - - 0 1", 2, 7, 2},      // a white pawn on its first rank
  };
  PawnEntry e, m;
  for (auto& c : cases) {
    ASSERT_EQ(SetFen(pos, c.fen), 1) << c.fen;
    EvaluatePawns(pos, &e);
    EXPECT_EQ(e.rearRow[WHITE][c.file + 1], c.whiteRear) << c.fen;
    EXPECT_EQ(e.rearRow[BLACK][c.file + 1], c.blackRear) << c.fen;
    MirrorPosition(pos);
    EvaluatePawns(pos, &m);
    EXPECT_EQ(m.score, -e.score) << c.fen;
    for (int k = 0; k < 10; k++) {
      EXPECT_EQ(m.rearRow[WHITE][k], 7 - e.rearRow[BLACK][k]) << c.fen << " slot " << k;
      EXPECT_EQ(m.rearRow[BLACK][k], 7 - e.rearRow[WHITE][k]) << c.fen << " slot " << k;
    }
  }
}

// The entry filled pawn by pawn, straight from the meaning of each field.
PawnEntry PawnEntryByPawns(Bitboard wp, Bitboard bp) {
  auto widen = [](Bitboard b) { return b | ShiftEast(b) | ShiftWest(b); };
  PawnEntry e{};
  e.neverAttacked[WHITE] = e.neverAttacked[BLACK] = ~0ULL;
  for (int k = 0; k < 10; k++) {
    e.rearRow[WHITE][k] = 0;
    e.rearRow[BLACK][k] = 7;
  }
  e.pawnAttacks[WHITE] = ShiftEast(ShiftNorth(wp)) | ShiftWest(ShiftNorth(wp));
  e.pawnAttacks[BLACK] = ShiftEast(ShiftSouth(bp)) | ShiftWest(ShiftSouth(bp));
  for (int s = 0; s < 64; s++) {
    const Bitboard one = BB_SINGLE[s];
    if (wp & one) {
      e.score += PST_PAWN[s];
      if (Row(s) > e.rearRow[WHITE][Col(s) + 1]) e.rearRow[WHITE][Col(s) + 1] = (int8_t)Row(s);
      if (!(bp & widen(BB_NORTH[s]))) e.passed |= one;
      if (wp & BB_NORTH[s]) e.score -= 12;
      const Bitboard beside = ShiftEast(one) | ShiftWest(one);
      if (!(wp & (beside | ShiftSouth(beside)))) {
        e.score -= 5;
        e.weak[WHITE] |= one;
      }
      e.neverAttacked[WHITE] &= ~(ShiftEast(BB_NORTH[s]) | ShiftWest(BB_NORTH[s]));
    }
    if (bp & one) {
      e.score -= PST_PAWN[FLIP[s]];
      if (Row(s) < e.rearRow[BLACK][Col(s) + 1]) e.rearRow[BLACK][Col(s) + 1] = (int8_t)Row(s);
      if (!(wp & widen(BB_SOUTH[s]))) e.passed |= one;
      if (bp & BB_SOUTH[s]) e.score += 12;
      const Bitboard beside = ShiftEast(one) | ShiftWest(one);
      if (!(bp & (beside | ShiftNorth(beside)))) {
        e.score += 5;
        e.weak[BLACK] |= one;
      }
      e.neverAttacked[BLACK] &= ~(ShiftEast(BB_SOUTH[s]) | ShiftWest(BB_SOUTH[s]));
    }
  }
  return e;
}

// Random structures of every density, pawns on the edge ranks included, and
// every field against the pawn-by-pawn fill.
TEST_F(EvalTest, PawnEntryAgreesWithPawnByPawnFill) {
  XorShift rng{0x9E3779B97F4A7C15ULL};
  int checked = 0;
  for (int n = 0; n < 3000; n++) {
    // Sparse to crowded: each square holds a pawn with a chance of 1/2^k.
    const int k = 1 + n % 4;
    Bitboard pawns = ~0ULL;
    for (int i = 0; i < k; i++) pawns &= rng.Next();
    const Bitboard white = pawns & rng.Next(), black = pawns & ~white;
    std::string fen;
    int empty = 0, kings = 0;
    for (int s = 0; s < 64; s++) {
      char c = 0;
      if (white & BB_SINGLE[s]) c = 'P';
      else if (black & BB_SINGLE[s]) c = 'p';
      // Kings on the first free square of each half of the board.
      else if (kings == 0 && s < 32) c = 'k', kings++;
      else if (kings == 1 && s >= 32) c = 'K', kings++;
      if (c) {
        if (empty) fen += (char)('0' + empty);
        empty = 0;
        fen += c;
      } else {
        empty++;
      }
      if (s % 8 == 7) {
        if (empty) fen += (char)('0' + empty);
        empty = 0;
        if (s != 63) fen += '/';
      }
    }
    fen += " w - - 0 1";
    if (kings != 2 || !SetFen(pos, fen.c_str())) continue;
    ASSERT_EQ(pos->bitboards[WP], white) << fen;
    ASSERT_EQ(pos->bitboards[BP], black) << fen;
    PawnEntry e;
    EvaluatePawns(pos, &e);
    const PawnEntry r = PawnEntryByPawns(white, black);
    EXPECT_EQ(e.key, (uint32_t)(pos->hash >> 32)) << fen;
    EXPECT_EQ(e.score, r.score) << fen;
    EXPECT_EQ(e.passed, r.passed) << fen;
    for (int c = WHITE; c <= BLACK; c++) {
      EXPECT_EQ(e.weak[c], r.weak[c]) << fen;
      EXPECT_EQ(e.pawnAttacks[c], r.pawnAttacks[c]) << fen;
      EXPECT_EQ(e.neverAttacked[c], r.neverAttacked[c]) << fen;
      for (int slot = 0; slot < 10; slot++) EXPECT_EQ(e.rearRow[c][slot], r.rearRow[c][slot]) << fen << " slot " << slot;
    }
    checked++;
  }
  EXPECT_GE(checked, 2000);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string MIRROR_FIXTURE = std::string(SORLET_TEST_DATA) + "/mirror.fen";

TEST_F(EvalTest, MirrorSymmetryOverFixture) {
  std::vector<std::string> lines = ReadLines(MIRROR_FIXTURE);
  ASSERT_GE(lines.size(), 200u);
  int blackToMove = 0;
  for (const std::string& fen : lines) {
    ASSERT_EQ(SetFen(pos, fen.c_str()), 1) << fen;
    blackToMove += pos->side == BLACK;
    int e1 = Evaluate(pos, -50000, 50000);
    MirrorPosition(pos);
    EXPECT_EQ(e1, Evaluate(pos, -50000, 50000)) << fen;
  }
  EXPECT_GT(blackToMove, 50);
  EXPECT_LT(blackToMove, (int)lines.size() - 50);
}

TEST_F(EvalTest, MirrorTestCommand) {
  std::vector<std::string> lines = ReadLines(MIRROR_FIXTURE);
  testing::internal::CaptureStdout();
  TestMirrorFile(gamePosition, MIRROR_FIXTURE.c_str());
  std::string out = testing::internal::GetCapturedStdout();
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  EXPECT_EQ(out, expected);

  // Kingless positions are not mirror images of themselves (the missing
  // kings sit on a8 either way): the test stops at the first one.
  const char* lopsided = "8/8/8/8/8/8/1P6/R7 w - - 0 1";
  ASSERT_EQ(SetFen(pos, lopsided), 1);
  int e1 = Evaluate(pos, -50000, 50000);
  MirrorPosition(pos);
  int e2 = Evaluate(pos, -50000, 50000);
  ASSERT_NE(e1, e2);
  std::string path = testing::TempDir() + "mt_lopsided.fen";
  {
    std::ofstream f(path);
    f << START_FEN << "\r\n" << lopsided << "\n" << START_FEN << "\n";
  }
  testing::internal::CaptureStdout();
  TestMirrorFile(gamePosition, path.c_str());
  out = testing::internal::GetCapturedStdout();
  // Only one line-end character is taken off.
  EXPECT_EQ(out, std::string(START_FEN) + "\r\n" + lopsided + "\nIncorrect evaluation:\ne1 = " +
                     std::to_string(e1) + "\ne2 = " + std::to_string(e2) + "\n");
  std::remove(path.c_str());

  testing::internal::CaptureStdout();
  TestMirrorFile(gamePosition, "/nonexistent/mirror.fen");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't open file: /nonexistent/mirror.fen\n");
}

// Positions a FEN can set but play never reaches: no king, several kings,
// pawns on the first or last rank, in every pawn-ending branch. They must
// evaluate (the sanitizer build checks every table read) and stay symmetric.
TEST_F(EvalTest, PositionsTheTablesDoNotForesee) {
  EXPECT_EQ(Eval("8/8/8/8/8/8/8/P3K2k b - - 0 1"), -125);
  EXPECT_EQ(Eval("p3k2K/8/8/8/8/8/8/8 w - - 0 1"), -125);
  const char* hostile[] = {
    "8/8/8/8/8/8/8/P3K2k b - - 0 1",
    "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp w - - 0 1",
    "pppppppp/PPPPPPPP/8/3k4/8/8/pppppppp/PPPPPPPP b - - 0 1",
    "8/8/8/8/8/8/8/8 w - - 0 1",
    "8/8/8/8/8/8/8/8 b - - 0 1",
    "kkkkkkkk/8/8/8/8/8/8/KKKKKKKK w - - 0 1",
    "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/qqqqqqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq w - - 0 1",
    "RBNKQNBR/PPPPPPPP/8/8/8/8/pppppppp/rbnkqnbr w - - 0 1",
    "P7/8/8/8/8/8/8/p6K b - - 0 1",
    "7p/8/k7/8/8/8/8/P7 w - - 0 1",
    "rrrrrrrr/bbbbbbbb/nnnnnnnn/8/8/NNNNNNNN/BBBBBBBB/RRRRRRRR w - - 0 1",
  };
  for (const char* fen : hostile) {
    for (int side = WHITE; side <= BLACK; side++) {
      ASSERT_EQ(SetFen(pos, fen), 1) << fen;
      pos->side = side;
      pos->opp = 1 - side;
      int e1 = Evaluate(pos, -50000, 50000);
      EXPECT_LT(e1 < 0 ? -e1 : e1, 50000) << fen;
      if (pos->count[WK] == 1 && pos->count[BK] == 1) {
        MirrorPosition(pos);
        EXPECT_EQ(Evaluate(pos, -50000, 50000), e1) << fen << " side " << side;
      }
    }
  }
}

// The pawn-table index without a division equals the remainder, for table
// sizes big and small and keys at the edges.
TEST(PawnIndex, EqualsRemainder) {
  const int32_t saved = pawnEntries;
  const int32_t counts[] = {1, 2, 3, 312, 1024, 9986, 65537, 1000003, 2147483647};
  XorShift rng{0x2545F4914F6CDD1DULL};
  for (int32_t n : counts) {
    SetPawnEntries(n);
    for (uint32_t key : {0u, 1u, (uint32_t)n - 1, (uint32_t)n, 0xFFFFFFFFu, 0x80000000u})
      EXPECT_EQ(PawnIndex(key), key % (uint32_t)n) << key << " % " << n;
    for (int i = 0; i < 100000; i++) {
      const uint32_t key = (uint32_t)(rng.Next() >> 32);
      ASSERT_EQ(PawnIndex(key), key % (uint32_t)n) << key << " % " << n;
    }
  }
  SetPawnEntries(saved);
}

// However the table was obtained, it starts on an entry boundary (so every
// entry spans two cache lines), its slot 0 holds the preset key, and the
// index follows the new entry count.
TEST_F(EvalTest, PawnTableAfterResizing) {
  auto check = [](const char* how) {
    EXPECT_EQ((uintptr_t)pawnTable % alignof(PawnEntry), 0u) << how;
    EXPECT_EQ(pawnTable[0].key, 1u) << how;
    for (uint32_t key : {0u, 1u, 12345u, 0xFFFFFFFFu})
      EXPECT_EQ(PawnIndex(key), key % (uint32_t)pawnEntries) << how << " " << key;
  };
  uciMode = true;
  for (int mb : {1, 3, 17}) {
    ResizeHash(mb);
    check("resized");
  }
  UseSparePawnTable();
  EXPECT_EQ(pawnEntries, PAWN_MIN_ENTRIES);
  check("spare");
  ResizeHash(1);
  uciMode = false;
  check("resized again");
}

// The line tables against a plain walk, over sparse and dense occupancies
// (the slider's own square occupied or not).
TEST(Mobility, TablesAgreeWithWalks) {
  auto walk = [](int s, int dir, Bitboard occupied) {
    int n = 0;
    for (int t = NEXT_SQUARE[dir][s]; t != 64; t = NEXT_SQUARE[dir][t]) {
      n++;
      if (occupied & BB_SINGLE[t]) break;
    }
    return n;
  };
  XorShift rng{0x9E3779B97F4A7C15ULL};
  auto next = [&rng] { return rng.Next(); };
  for (int i = 0; i < 2000; i++) {
    Bitboard occupied = i == 0 ? 0 : i == 1 ? ~0ULL : i % 3 == 0 ? next() & next() : next() | next();
    for (int s = 0; s < 64; s++) {
      ASSERT_EQ(DiagonalMobility(s, occupied), walk(s, DIR_NORTH_EAST, occupied) +
                                                   walk(s, DIR_NORTH_WEST, occupied) +
                                                   walk(s, DIR_SOUTH_WEST, occupied) +
                                                   walk(s, DIR_SOUTH_EAST, occupied))
          << s << " " << occupied;
      ASSERT_EQ(RankMobility(s, occupied), walk(s, DIR_EAST, occupied) + walk(s, DIR_WEST, occupied))
          << s << " " << occupied;
      ASSERT_EQ(FileMobility(s, occupied), walk(s, DIR_NORTH, occupied) + walk(s, DIR_SOUTH, occupied))
          << s << " " << occupied;
    }
  }
  // Empty board: a bishop on d4 sees 13 squares, a rook 7 along each line.
  EXPECT_EQ(DiagonalMobility(D4, 0), 13);
  EXPECT_EQ(RankMobility(A1, 0) + FileMobility(A1, 0), 14);
  // Start position: the a1 rook sees a2 and b1 only.
  EXPECT_EQ(RankMobility(A1, 0xFFFF00000000FFFFULL), 1);
  EXPECT_EQ(FileMobility(A1, 0xFFFF00000000FFFFULL), 1);
}

}  // namespace
