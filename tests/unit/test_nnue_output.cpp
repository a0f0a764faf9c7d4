// The output pinned by hand on nets of a few nonzero weights: the input
// mapping, the activation's clamp on both sides, us before them, the
// bucket, the truncating divisions and the wrap of the sum.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "board/notation.h"
#include "tests/unit/nnue_helpers.h"

namespace {

// Runs f on each code path this process can run, named for messages.
template <typename F>
void OnEachPath(F f) {
  const int saved = nnuePath;
  nnuePath = NNUE_PORTABLE;
  f("portable");
  if (!NnueAvx2Missing()) {
    nnuePath = NNUE_AVX2;
    f("AVX2");
  }
  nnuePath = saved;
}

}  // namespace

// The mapping both the trainer and the engine follow (doc/nnue.md).
TEST(NnueOutput, FeatureIndexAndBucket) {
  struct Index {
    int perspective, piece, square, index;
  };
  const Index indexes[] = {
      {WHITE, WP, E2, 52},         {BLACK, WP, E2, 384 + 12},   {WHITE, BK, E8, 384 + 320 + 4},
      {BLACK, BK, E8, 320 + 60},   {WHITE, WN, A8, 64},         {BLACK, BQ, H1, 256 + 7},
      {BLACK, WR, A1, 384 + 192},  {WHITE, WK, H1, 320 + 63},
  };
  for (const Index& c : indexes)
    EXPECT_EQ(FeatureIndex(c.perspective, c.piece, c.square), c.index)
        << c.perspective << " " << c.piece << " " << c.square;
  const int buckets[][2] = {{0, 0}, {2, 0}, {5, 0}, {6, 1}, {9, 1}, {10, 2}, {29, 6}, {30, 7}, {32, 7}, {64, 7}};
  for (const auto& c : buckets) EXPECT_EQ(OutputBucket(c[0]), c[1]) << c[0] << " pieces";
}

// One net, the sums worked out in the comments: a(x) = clamp(x, 0, 255)^2,
// eval = (sum / 255 + bias) * 400 / 16320, both divisions toward zero.
TEST(NnueOutput, HandComputedEvaluations) {
  const int H = NNUE_HIDDEN;
  const std::unique_ptr<Net> net = ZeroNet();
  net->ftBias[0] = 100;
  net->ftBias[1] = 10;
  // A white pawn on e2: white sees its own pawn (52), black the enemy's on
  // its e7 (384 + 12).
  net->ftWeights[52 * H + 0] = 200;
  net->ftWeights[396 * H + 0] = -150;
  net->ftWeights[396 * H + 1] = 60;
  // White pawns a2-d2 as white sees them, in hidden unit 2.
  for (int f = 48; f <= 51; f++) net->ftWeights[f * H + 2] = 40;
  net->outWeights[0][0] = 2;
  net->outWeights[0][1] = -3;
  net->outWeights[0][H + 0] = 5;
  net->outWeights[0][H + 1] = -7;
  net->outBias[0] = 1000;
  net->outWeights[1][2] = -1;
  net->outBias[7] = 32640;

  struct Case {
    const char* fen;
    int eval;
  };
  const Case cases[] = {
      // Bare kings, bucket 0, the bias alone in both halves: 100, 10 each.
      // 10000*2 + 100*-3 + 10000*5 + 100*-7 = 69000; 69000/255 = 270;
      // (270 + 1000) * 400 / 16320 = 31.
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 31},
      {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", 31},
      // White: unit 0 = 300 (clamped to 255), unit 1 = 10; black: unit 0 =
      // -50 (clamped to 0), unit 1 = 70.
      // White to move: 65025*2 + 100*-3 + 0*5 + 4900*-7 = 95450; 374;
      // (374 + 1000) * 400 / 16320 = 33.
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 33},
      // Black to move, the halves swapped: 0*2 + 4900*-3 + 65025*5 + 100*-7
      // = 309725; 1214; (1214 + 1000) * 400 / 16320 = 54.
      {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", 54},
      // Six pieces, bucket 1: white's unit 2 = 160: 25600 * -1 = -25600;
      // -25600/255 = -100 (not -101); -100 * 400 / 16320 = -2 (not -3).
      {"4k3/8/8/8/8/8/PPPP4/4K3 w - - 0 1", -2},
      // Black to move: black's unit 2 is 0 and the weight is on "us".
      {"4k3/8/8/8/8/8/PPPP4/4K3 b - - 0 1", 0},
      // 32 pieces, bucket 7, no weights: 32640 * 400 / 16320 = 800.
      {START_FEN, 800},
  };
  Position* pos = NewPosition();
  OnEachPath([&](const char* path) {
    for (const Case& c : cases) {
      ASSERT_TRUE(SetFen(pos, c.fen));
      EXPECT_EQ(NnueEvaluate(net.get(), pos), c.eval) << c.fen << " (" << path << ")";
    }
  });
  FreePosition(pos);
}

// Every unit at the clamp's top with the largest weights: 512 * 65025 * 127
// = 4228185600, past 2^31. Modulo 2^32 it is -66781696; / 255 = -261888;
// * 400 / 16320 = -6418. The negative weights give the mirror image.
TEST(NnueOutput, SumWrapsModulo2To32) {
  const std::unique_ptr<Net> net = ZeroNet();
  for (int16_t& b : net->ftBias) b = 300;
  const int cases[][2] = {{NNUE_OUT_WEIGHT_MAX, -6418}, {-NNUE_OUT_WEIGHT_MAX, 6418}};
  Position* pos = NewPosition();
  ASSERT_TRUE(SetFen(pos, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
  OnEachPath([&](const char* path) {
    for (const auto& c : cases) {
      for (int16_t& w : net->outWeights[0]) w = (int16_t)c[0];
      EXPECT_EQ(NnueEvaluate(net.get(), pos), c[1]) << "weights " << c[0] << " (" << path << ")";
    }
  });
  FreePosition(pos);
}

// Each side sees the board from its own side: a position and its colour-
// swapped mirror image give the same score for the side to move, on the
// trained net and on either path. A mix-up of the perspectives (white's
// half taken as "us", a square not flipped) breaks it.
TEST(NnueOutput, ColourMirrorGivesTheSameScore) {
  char message[NET_MESSAGE_SIZE];
  ASSERT_TRUE(InitNnue(message)) << message;
  std::ifstream file(std::string(SORLET_TEST_DATA) + "/mirror.fen");
  std::string fen;
  Position* pos = NewPosition();
  int positions = 0, nonzero = 0;
  OnEachPath([&](const char* path) {
    file.clear();
    file.seekg(0);
    while (std::getline(file, fen)) {
      ASSERT_TRUE(SetFen(pos, fen.c_str())) << fen;
      const int before = NnueEvaluate(&nnueNet, pos);
      MirrorPosition(pos);
      EXPECT_EQ(NnueEvaluate(&nnueNet, pos), before) << fen << " (" << path << ")";
      positions++;
      nonzero += before != 0;
    }
  });
  FreePosition(pos);
  EXPECT_GT(positions, 300);
  EXPECT_GT(nonzero, positions / 2);
}
