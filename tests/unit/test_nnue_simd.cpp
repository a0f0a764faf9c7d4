// The AVX2 path computes the same integers as the portable one: on the
// accumulators of random positions and moves, and on raw rows at the edges
// of the activation's clamp and of int16.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/unit/nnue_helpers.h"

namespace {

// Skips the test where the AVX2 half cannot run, saying why.
#define REQUIRE_AVX2()                                                   \
  do {                                                                   \
    if (const char* why = NnueAvx2Missing()) GTEST_SKIP() << "AVX2 half skipped: " << why; \
  } while (0)

// Sets the path for a scope and puts the old one back.
struct PathScope {
  int saved = nnuePath;
  explicit PathScope(int path) { nnuePath = path; }
  ~PathScope() { nnuePath = saved; }
};

bool Same(const Accumulator& a, const Accumulator& b) { return memcmp(a.values, b.values, sizeof a.values) == 0; }

}  // namespace

TEST(NnueSimd, SameAsPortableOnRandomPositions) {
  REQUIRE_AVX2();
  // Wrapping weights; weights that spread the units across the clamp; a
  // placeholder-like net.
  const std::unique_ptr<Net> nets[] = {RandomNet(1, 32767, 32767, NNUE_OUT_WEIGHT_MAX),
                                       RandomNet(2, 120, 300, NNUE_OUT_WEIGHT_MAX),
                                       RandomNet(3, 40, 120, 24)};
  Position* pos = NewPosition();
  XorShift rng{99991};
  int positions = 0;
  for (const std::unique_ptr<Net>& net : nets) {
    for (const std::string& start : GameStarts()) {
      ASSERT_TRUE(SetFen(pos, start.c_str()));
      Accumulator before[2], after[2];
      for (int ply = 0; ply < 80; ply++) {
        const Move m = PickMove(pos, rng);
        if (!m) break;
        NnueDelta delta;
        RecordNnueMove(pos, m, &delta);
        int eval[2];
        for (int path : {NNUE_PORTABLE, NNUE_AVX2}) {
          PathScope scope(path);
          RefreshAccumulator(net.get(), pos, &before[path]);
          ApplyNnueDelta(net.get(), &before[path], &delta, &after[path]);
          eval[path] = NnueOutput(net.get(), &before[path], pos);
        }
        ASSERT_TRUE(Same(before[0], before[1])) << "refresh of " << FenOf(pos);
        ASSERT_TRUE(Same(after[0], after[1])) << "update from " << FenOf(pos);
        ASSERT_EQ(eval[0], eval[1]) << FenOf(pos);
        positions++;
        ASSERT_TRUE(MakeMove(pos, m));
      }
    }
  }
  FreePosition(pos);
  EXPECT_GT(positions, 3000);
}

// Rows drawn from the values where a wrong clamp, a saturating add or a
// lane mixed up would show, then whole rows at one edge.
TEST(NnueSimd, SameAsPortableOnEdgeRows) {
  REQUIRE_AVX2();
  const int16_t VALUES[] = {INT16_MIN, INT16_MIN + 1, -256, -1, 0, 1, 2, 127, 128,
                            254,       255,           256,  1000, 32000, INT16_MAX};
  const int16_t WEIGHTS[] = {-NNUE_OUT_WEIGHT_MAX, -64, -1, 0, 1, 64, NNUE_OUT_WEIGHT_MAX};
  const int H = NNUE_HIDDEN;
  alignas(64) int16_t us[H], them[H], w[2 * H], in[H], out[2][H];
  alignas(64) int16_t columns[32][H];
  XorShift rng{424242};
  auto pick = [&](const int16_t* from, size_t n) { return from[rng.Next() % n]; };
  for (int round = 0; round < 2000; round++) {
    // Some rounds one value throughout, the rest drawn per unit.
    const bool flat = round < 2 * (int)(sizeof VALUES / sizeof VALUES[0]);
    for (int j = 0; j < H; j++) {
      us[j] = flat ? VALUES[round / 2] : pick(VALUES, sizeof VALUES / 2);
      them[j] = flat ? VALUES[round / 2] : pick(VALUES, sizeof VALUES / 2);
      in[j] = pick(VALUES, sizeof VALUES / 2);
    }
    for (int j = 0; j < 2 * H; j++)
      w[j] = flat ? (round % 2 ? NNUE_OUT_WEIGHT_MAX : -NNUE_OUT_WEIGHT_MAX) : pick(WEIGHTS, sizeof WEIGHTS / 2);
    uint32_t sums[2];
    for (int path : {NNUE_PORTABLE, NNUE_AVX2}) {
      PathScope scope(path);
      sums[path] = OutputSum(us, them, w);
    }
    ASSERT_EQ(sums[0], sums[1]) << "round " << round;

    const int adds = (int)(rng.Next() % 33), subs = (int)(rng.Next() % 3);
    const int16_t* add[32];
    const int16_t* sub[2];
    for (int k = 0; k < 32; k++)
      for (int j = 0; j < H; j++) columns[k][j] = pick(VALUES, sizeof VALUES / 2);
    for (int k = 0; k < adds; k++) add[k] = columns[k];
    for (int k = 0; k < subs; k++) sub[k] = columns[31 - k];
    UpdateColumnsPortable(out[0], in, add, adds, sub, subs);
    PathScope scope(NNUE_AVX2);
    UpdateColumns(out[1], in, add, adds, sub, subs);
    ASSERT_EQ(memcmp(out[0], out[1], sizeof out[0]), 0) << "round " << round;
    // In place, as an update of one entry may be.
    memcpy(out[1], in, sizeof in);
    UpdateColumns(out[1], out[1], add, adds, sub, subs);
    ASSERT_EQ(memcmp(out[0], out[1], sizeof out[0]), 0) << "in place, round " << round;
  }
}

// SORLET_NNUE=portable keeps the portable path on a processor with AVX2.
TEST(NnueSimd, EnvironmentForcesPortablePath) {
  const int saved = nnuePath;
  const char* old = getenv("SORLET_NNUE");
  const std::string kept = old ? old : "";
  setenv("SORLET_NNUE", "portable", 1);
  EXPECT_EQ(ChooseNnuePath(), NNUE_PORTABLE);
  EXPECT_EQ(nnuePath, NNUE_PORTABLE);
  unsetenv("SORLET_NNUE");
  EXPECT_EQ(ChooseNnuePath(), NnueAvx2Missing() ? NNUE_PORTABLE : NNUE_AVX2);
  if (old) setenv("SORLET_NNUE", kept.c_str(), 1);
  nnuePath = saved;
}
