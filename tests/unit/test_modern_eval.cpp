// The modern evaluation: colour symmetry, the trace as an exact linear form
// of the score, the pawn cache, and the counts of key terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/mirrortest.h"
#include "eval/modern/evaluate.h"

namespace {

const std::string MIRROR_FIXTURE = std::string(SORLET_TEST_DATA) + "/mirror.fen";

std::vector<std::string> FixtureLines() {
  std::vector<std::string> lines;
  std::ifstream in(MIRROR_FIXTURE);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct ModernEvalTest : testing::Test {
  Position* pos = nullptr;
  std::unique_ptr<ModernEvalCache> cache{new ModernEvalCache};
  void SetUp() override {
    pos = NewPosition();
    ClearModernEvalCache(cache.get());
  }
  void TearDown() override { FreePosition(pos); }
  int White() { return pos->side == WHITE ? EvaluateModern(pos, cache.get()) : -EvaluateModern(pos, cache.get()); }
};

TEST_F(ModernEvalTest, MirrorSymmetryOverFixture) {
  std::vector<std::string> lines = FixtureLines();
  ASSERT_GE(lines.size(), 200u);
  for (const std::string& fen : lines) {
    ASSERT_EQ(SetFen(pos, fen.c_str()), 1) << fen;
    const int e1 = EvaluateModern(pos, cache.get());
    MirrorPosition(pos);
    EXPECT_EQ(e1, EvaluateModern(pos, cache.get())) << fen;
  }
  // The file command stops at the first asymmetry and prints it; here it only echoes.
  testing::internal::CaptureStdout();
  TestModernMirrorFile(pos, MIRROR_FIXTURE.c_str(), cache.get());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("Incorrect evaluation"), std::string::npos);
  EXPECT_EQ((size_t)std::count(out.begin(), out.end(), '\n'), lines.size());
}

// The trace gives back the evaluation exactly, for the weights in force, and
// a cached pawn entry gives what a fresh one gives.
TEST_F(ModernEvalTest, TraceReproducesEvaluation) {
  std::unique_ptr<ModernEvalCache> cold(new ModernEvalCache);
  int nonzero = 0;
  for (const std::string& fen : FixtureLines()) {
    ASSERT_EQ(SetFen(pos, fen.c_str()), 1) << fen;
    ModernTrace trace;
    const int traced = TraceModern(pos, &trace);
    const int white = White();  // the cache is warm after the first fixture lines
    EXPECT_EQ(traced, white) << fen;
    EXPECT_EQ(ScoreFromTrace(&trace, MODERN_WEIGHTS), white) << fen;
    ClearModernEvalCache(cold.get());
    EXPECT_EQ(EvaluateModern(pos, cold.get()), EvaluateModern(pos, cache.get())) << fen;
    nonzero += white != 0;
  }
  EXPECT_GT(nonzero, 100);
}

// A cleared cache must not pass for the entry of a pawnless position, whose
// files are all open.
TEST_F(ModernEvalTest, PawnlessPositionAfterClearing) {
  ASSERT_EQ(SetFen(pos, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 1);
  ModernTrace trace;
  const int traced = TraceModern(pos, &trace);
  EXPECT_EQ(trace.coef[W_ROOK_OPEN], 1);
  EXPECT_EQ(White(), traced);
}

// Each case: a position, a weight, and its count (white's minus black's).
TEST_F(ModernEvalTest, KeyTermCounts) {
  struct {
    const char* fen;
    int index;
    int count;
  } cases[] = {
    {START_FEN, W_MATERIAL + 0, 0},
    {"4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", W_MATERIAL + 0, 3},
    // Doubled: the rear pawn; isolated: both of the pair.
    {"4k3/8/8/8/P7/P7/8/4K3 w - - 0 1", W_DOUBLED, 1},
    {"4k3/8/8/8/P7/P7/8/4K3 w - - 0 1", W_ISOLATED, 2},
    // Passed by rank: a white pawn on the sixth (relative rank 5), a black one on its fourth.
    {"4k3/8/1P6/8/8/8/8/4K3 w - - 0 1", W_PASSED + 5, 1},
    {"4k3/8/8/8/1p6/8/8/4K3 w - - 0 1", W_PASSED + 4, -1},
    // An enemy pawn on a neighbouring file ahead stops it being passed.
    {"4k3/2p5/1P6/8/8/8/8/4K3 w - - 0 1", W_PASSED + 5, 0},
    // Backward: d3 cannot be guarded (c4 is ahead of it) and e5 holds its stop square.
    {"4k3/8/8/4p3/2P5/3P4/8/4K3 w - - 0 1", W_BACKWARD, 1},
    {"4k3/8/8/8/2P5/3P4/8/4K3 w - - 0 1", W_BACKWARD, 0},
    {"4k3/8/8/8/8/8/8/2BBK3 w - - 0 1", W_BISHOP_PAIR, 1},
    {"r3k3/p7/8/8/8/8/8/R3K3 w - - 0 1", W_ROOK_SEMI_OPEN, 1},
    {"r3k3/p7/8/8/8/8/8/R3K3 w - - 0 1", W_ROOK_OPEN, 0},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", W_TEMPO, 0},  // a draw by material: no terms
    {"4k3/p7/8/8/8/8/P7/4K3 b - - 0 1", W_TEMPO, -1},
    // A pawn a bare king cannot catch, with the mover's step counted.
    {"8/8/1P1k4/8/8/8/8/4K3 w - - 0 1", W_PASSED_UNSTOPPABLE, 1},
    {"8/8/1P1k4/8/8/8/8/4K3 b - - 0 1", W_PASSED_UNSTOPPABLE, 0},
    {"8/8/1P1k4/8/8/8/8/4K2n w - - 0 1", W_PASSED_UNSTOPPABLE, 0},
    // Their king's distance to the stop square b7: e4 is three steps away.
    {"8/8/1P6/8/4k3/8/8/4K3 w - - 0 1", W_PASSED_THEIR_KING + 5, 3},
    // A pawn attacking a knight; a knight attacking an undefended rook.
    {"4k3/8/8/2n5/3P4/8/8/4K3 w - - 0 1", W_THREAT_BY_PAWN, 1},
    {"4k3/8/8/3r4/8/4N3/8/4K3 w - - 0 1", W_THREAT_BY_MINOR + 3, 1},
    {"4k3/8/8/3r4/8/4N3/8/4K3 w - - 0 1", W_HANGING, 1},
    // The queen's safe checks on the black king: a8 and a2; h8 and g7 are the king's own.
    {"6k1/8/8/8/8/8/8/Q3K3 w - - 0 1", W_SAFE_CHECK + 3, -2},
    // A king behind its unmoved cover, against one whose cover is gone.
    {"6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1", W_SHELTER + 1, 3},
    {"6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1", W_SHELTER + 0, -3},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", W_PSQT + 3 * 32 + 7 * 4 + 0, 1},
    // The dark-squared bishop c1 with pawns on d2 and b2 (dark) and c2 (light).
    {"4k3/8/8/8/8/8/1PPP4/2B1K3 w - - 0 1", W_BISHOP_PAWNS, 2},
    {"4k3/8/8/8/8/8/1PPP4/2B1K3 w - - 0 1", W_MINOR_BEHIND_PAWN, 1},
    {"4k3/1n6/1p6/8/8/8/8/4K3 w - - 0 1", W_MINOR_BEHIND_PAWN, -1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SetFen(pos, c.fen), 1) << c.fen;
    ModernTrace trace;
    TraceModern(pos, &trace);
    EXPECT_EQ(trace.coef[c.index], c.count) << c.fen << " weight " << c.index;
  }
}

TEST_F(ModernEvalTest, DrawnMaterialAndScales) {
  ModernTrace trace;
  for (const char* fen : {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", "4k3/8/8/8/8/8/8/4KN1n b - - 0 1",
                          "8/8/8/8/8/8/8/K6k w - - 0 1"}) {
    ASSERT_EQ(SetFen(pos, fen), 1);
    EXPECT_EQ(EvaluateModern(pos, cache.get()), 0) << fen;
    EXPECT_EQ(TraceModern(pos, &trace), 0);
    EXPECT_TRUE(trace.fixed) << fen;
  }
  // A rook against a bishop is no draw by material, but scaled; so are bishops of opposite colours.
  ASSERT_EQ(SetFen(pos, "4k3/8/8/8/8/8/8/3RK1b1 w - - 0 1"), 1);
  TraceModern(pos, &trace);
  EXPECT_FALSE(trace.fixed);
  EXPECT_EQ(trace.scale, SCALE_FULL / 4);
  ASSERT_EQ(SetFen(pos, "4k3/5b2/8/8/3P4/2P5/1B6/4K3 w - - 0 1"), 1);
  TraceModern(pos, &trace);
  EXPECT_EQ(trace.scale, SCALE_FULL / 2);
  ASSERT_EQ(SetFen(pos, "4k3/6b1/8/8/3P4/2P5/1B6/4K3 w - - 0 1"), 1);
  TraceModern(pos, &trace);
  EXPECT_EQ(trace.scale, SCALE_FULL);
}

// Set-ups play never reaches: no king, several kings, pawns on their first or
// last rank. They must evaluate (the sanitizer build checks every table read)
// and stay symmetric where a mirror image exists.
TEST_F(ModernEvalTest, PositionsPlayNeverReaches) {
  const char* hostile[] = {
    "8/8/8/8/8/8/8/P3K2k b - - 0 1",
    "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp w - - 0 1",
    "pppppppp/PPPPPPPP/8/3k4/8/8/pppppppp/PPPPPPPP b - - 0 1",
    "8/8/8/8/8/8/8/8 w - - 0 1",
    "kkkkkkkk/8/8/8/8/8/8/KKKKKKKK w - - 0 1",
    "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/qqqqqqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq w - - 0 1",
    "RBNKQNBR/PPPPPPPP/8/8/8/8/pppppppp/rbnkqnbr w - - 0 1",
    "P7/8/8/8/8/8/8/p6K b - - 0 1",
    "7p/8/k7/8/8/8/8/P7 w - - 0 1",
    "rrrrrrrr/bbbbbbbb/nnnnnnnn/8/8/NNNNNNNN/BBBBBBBB/RRRRRRRR w - - 0 1",
  };
  for (const char* fen : hostile) {
    ASSERT_EQ(SetFen(pos, fen), 1) << fen;
    const int e1 = EvaluateModern(pos, cache.get());
    EXPECT_LT(e1 < 0 ? -e1 : e1, 30000) << fen;
    ModernTrace trace;
    EXPECT_EQ(TraceModern(pos, &trace), White()) << fen;
    if (pos->count[WK] == 1 && pos->count[BK] == 1) {
      MirrorPosition(pos);
      EXPECT_EQ(EvaluateModern(pos, cache.get()), e1) << fen;
    }
  }
}

// The weight groups the tuner prints cover the table once, in order.
TEST(ModernWeights, GroupsCoverTheTable) {
  int next = 0;
  for (int g = 0; g < WEIGHT_GROUP_COUNT; g++) {
    EXPECT_EQ(WEIGHT_GROUPS[g].first, next) << WEIGHT_GROUPS[g].name;
    next = WEIGHT_GROUPS[g].first + WEIGHT_GROUPS[g].size;
  }
  EXPECT_EQ(next, W_COUNT);
}

TEST(ModernScore, PacksBothHalves) {
  for (int mg : {0, 1, -1, 300, -300, 32000, -32000})
    for (int eg : {0, 1, -1, 450, -450, 32000, -32000}) {
      EXPECT_EQ(MgOf(S(mg, eg)), mg);
      EXPECT_EQ(EgOf(S(mg, eg)), eg);
    }
  // Sums and multiples keep both halves while they fit.
  for (int mg : {0, 7, -7, 900})
    for (int eg : {0, 1, -1, -1000}) {
      const Score s = S(mg, eg) * -3 + S(5, -5);
      EXPECT_EQ(MgOf(s), -3 * mg + 5) << mg << " " << eg;
      EXPECT_EQ(EgOf(s), -3 * eg - 5) << mg << " " << eg;
    }
}

}  // namespace
