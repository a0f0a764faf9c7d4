// Static evaluation: hand-checked scores, the cheap exits and caps, the pawn
// cache entry, mirror symmetry, and positions the tables do not foresee.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/classic/evaluate.h"
#include "eval/mirrortest.h"
#include "eval/classic/mobility.h"
#include "eval/classic/pawns.h"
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
  PawnEntry* slot = &pawnCache.table[(uint32_t)(pos->pawnhash >> 32) % (uint32_t)pawnCache.entries];
  EXPECT_EQ(Evaluate(pos, -50, 50), 50);
  pos->side = BLACK;
  EXPECT_EQ(Evaluate(pos, -50, 50), -50);
  EXPECT_NE(slot->key, (uint32_t)(pos->pawnhash >> 32));

  // A bishop up is exactly the margin: beta 0 still evaluates, beta -1 does not.
  ASSERT_EQ(SetFen(pos, "rn1qkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 1);
  EXPECT_EQ(Evaluate(pos, -50000, -1), -1);
  EXPECT_NE(slot->key, (uint32_t)(pos->pawnhash >> 32));
  const int full = Evaluate(pos, -50000, 0);
  EXPECT_EQ(slot->key, (uint32_t)(pos->pawnhash >> 32));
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
  EXPECT_EQ(e.key, (uint32_t)(pos->pawnhash >> 32));
  EXPECT_EQ(e.score, 0);
  EXPECT_EQ(e.passed, 0u);
  EXPECT_EQ(e.weak[WHITE] | e.weak[BLACK], 0u);
  // Every pawn at home: no king's cover lacks anything.
  for (int f = 0; f < 8; f++) {
    EXPECT_EQ(e.shelter[WHITE][f], 0) << f;
    EXPECT_EQ(e.shelter[BLACK][f], 0) << f;
  }

  // Doubled and isolated: only the rear pawn pays for the doubling.
  ASSERT_EQ(SetFen(pos, "4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1"), 1);
  EvaluatePawns(pos, &e);
  EXPECT_EQ(e.score, 2 + 6 - 12 - 5 - 5);
  EXPECT_EQ(e.passed, Squares({E2, E3}));
  EXPECT_EQ(e.weak[WHITE], Squares({E2, E3}));
  // The pawns can attack the d- and f-files from rank 3 up, nothing else.
  EXPECT_EQ(e.neverAttacked[WHITE] & Squares({D2, F2, E8, D3, F8, C4}), Squares({D2, F2, E8, C4}));
  // Black's king: no black pawn anywhere, the white pawns' rear at home (e2).
  // Around e, files d and f are open and e half-open; on the king's wing
  // every file lacks its pawn and sees no storm.
  EXPECT_EQ(e.shelter[BLACK][4], -15 - 10 - 15);
  EXPECT_EQ(e.shelter[BLACK][3], -15 - 15 - 10);
  EXPECT_EQ(e.shelter[BLACK][6], 3 * (-25 - 15));
  // White's king around e: d and f open, e covered.
  EXPECT_EQ(e.shelter[WHITE][4], -15 - 15);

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
  ASSERT_EQ(pawnCache.table[0].key, 1u);
  EXPECT_EQ(Eval("4k3/8/8/8/8/8/8/R3K3 w - - 0 1") > 0, true);
  EXPECT_EQ(pawnCache.table[0].key, 0u);
  EXPECT_EQ(pawnCache.table[0].score, 0);
  EXPECT_EQ(pawnCache.table[0].passed, 0u);
}

// The cover of doubled and tripled pawns and of pawns on the edge ranks
// (which a FEN can set), and the entry of the mirrored structure: each
// king's cover is the other colour's, and the score is negated.
TEST_F(EvalTest, PawnEntryShelterAndMirror) {
  struct {
    const char* fen;
    int file, white, black;  // cover of each king on that file
  } cases[] = {
    // Each colour's rear pawn at home, the enemy's on its second rank.
    {"4k3/4p3/4p3/8/8/4P3/4P3/4K3 w - - 0 1", 4, -15 - 15, -15 - 15},
    {"4k3/p7/p7/p7/P7/P7/P7/4K3 w - - 0 1", 0, 2 * (-25 - 15), 2 * (-25 - 15)},
    // White's h5 between black's h6 and h4: black's rearmost pawn is h6, two
    // steps from home, and white's pawn on its fifth rank is a storm for it.
    {"4k3/8/7p/7P/7p/8/8/4K3 w - - 0 1", 7, 2 * (-25 - 15) - 20 + 0, 2 * (-25 - 15) - 10 - 5},
    // a8 and a1 count for no one: the wing as bare as an empty one.
    {"P3k3/8/8/8/8/8/8/p3K3 w - - 0 1", 1, 3 * (-25 - 15), 3 * (-25 - 15)},
    // a2 covers white's king; black's a1 pawn counts for no one.
    {"P3k3/8/8/8/8/8/P7/p3K3 w - - 0 1", 0, 0 - 15 + 2 * (-25 - 15), 2 * (-25 - 15) - 25 + 0},
  };
  PawnEntry e, m;
  for (auto& c : cases) {
    ASSERT_EQ(SetFen(pos, c.fen), 1) << c.fen;
    EvaluatePawns(pos, &e);
    EXPECT_EQ(e.shelter[WHITE][c.file], c.white) << c.fen;
    EXPECT_EQ(e.shelter[BLACK][c.file], c.black) << c.fen;
    MirrorPosition(pos);
    EvaluatePawns(pos, &m);
    EXPECT_EQ(m.score, -e.score) << c.fen;
    for (int f = 0; f < 8; f++) {
      EXPECT_EQ(m.shelter[WHITE][f], e.shelter[BLACK][f]) << c.fen << " file " << f;
      EXPECT_EQ(m.shelter[BLACK][f], e.shelter[WHITE][f]) << c.fen << " file " << f;
    }
  }
}

// The entry filled pawn by pawn, straight from the meaning of each field.
PawnEntry PawnEntryByPawns(Bitboard wp, Bitboard bp) {
  auto widen = [](Bitboard b) { return b | ShiftEast(b) | ShiftWest(b); };
  PawnEntry e{};
  e.neverAttacked[WHITE] = e.neverAttacked[BLACK] = ~0ULL;
  // Relative row of each colour's rearmost pawn per file, 0 when none: a
  // pawn on its own last rank has that row too, so it counts for nothing.
  int rear[2][8] = {};
  for (int s = 0; s < 64; s++) {
    const Bitboard one = BB_SINGLE[s];
    if (wp & one) {
      e.score += PST_PAWN[s];
      if (Row(s) > rear[WHITE][Col(s)]) rear[WHITE][Col(s)] = Row(s);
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
      if (7 - Row(s) > rear[BLACK][Col(s)]) rear[BLACK][Col(s)] = 7 - Row(s);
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
  // A king on d or e: its three files, open or half-open. Elsewhere: the
  // three files of its wing, both colours' rear pawns.
  for (int c = WHITE; c <= BLACK; c++)
    for (int king = 0; king < 8; king++) {
      int sum = 0;
      const bool centre = king == 3 || king == 4;
      const int first = centre ? king - 1 : king <= 2 ? 0 : 5;
      for (int f = first; f < first + 3; f++) {
        const int own = rear[c][f], enemy = rear[c ^ 1][f];
        if (centre) sum += own ? 0 : enemy ? CENTRE_FILE_HALF_OPEN : CENTRE_FILE_OPEN;
        else sum += SHELTER_OWN_PAWN[own] + SHELTER_ENEMY_PAWN[enemy];
      }
      e.shelter[c][king] = (int8_t)sum;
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
    EXPECT_EQ(e.key, (uint32_t)(pos->pawnhash >> 32)) << fen;
    EXPECT_EQ(e.score, r.score) << fen;
    EXPECT_EQ(e.passed, r.passed) << fen;
    for (int c = WHITE; c <= BLACK; c++) {
      EXPECT_EQ(e.weak[c], r.weak[c]) << fen;
      EXPECT_EQ(e.neverAttacked[c], r.neverAttacked[c]) << fen;
      for (int f = 0; f < 8; f++) EXPECT_EQ(e.shelter[c][f], r.shelter[c][f]) << fen << " king file " << f;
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
  const int32_t saved = pawnCache.entries;
  const int32_t counts[] = {1, 2, 3, 312, 1024, 9986, 65537, 1000003, 2147483647};
  XorShift rng{0x2545F4914F6CDD1DULL};
  for (int32_t n : counts) {
    SetPawnEntries(&pawnCache, n);
    for (uint32_t key : {0u, 1u, (uint32_t)n - 1, (uint32_t)n, 0xFFFFFFFFu, 0x80000000u})
      EXPECT_EQ(PawnIndex(&pawnCache, key), key % (uint32_t)n) << key << " % " << n;
    for (int i = 0; i < 100000; i++) {
      const uint32_t key = (uint32_t)(rng.Next() >> 32);
      ASSERT_EQ(PawnIndex(&pawnCache, key), key % (uint32_t)n) << key << " % " << n;
    }
  }
  SetPawnEntries(&pawnCache, saved);
}

// However the table was obtained, it starts on an entry boundary (so every
// entry spans two cache lines), its slot 0 holds the preset key, and the
// index follows the new entry count.
TEST_F(EvalTest, PawnTableAfterResizing) {
  auto check = [](const char* how) {
    EXPECT_EQ((uintptr_t)pawnCache.table % alignof(PawnEntry), 0u) << how;
    EXPECT_EQ(pawnCache.table[0].key, 1u) << how;
    for (uint32_t key : {0u, 1u, 12345u, 0xFFFFFFFFu})
      EXPECT_EQ(PawnIndex(&pawnCache, key), key % (uint32_t)pawnCache.entries) << how << " " << key;
  };
  uciMode = true;
  for (int mb : {1, 3, 17}) {
    ResizeHash(mb);
    check("resized");
  }
  UseSparePawnTable();
  EXPECT_EQ(pawnCache.entries, PAWN_MIN_ENTRIES);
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
