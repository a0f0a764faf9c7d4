// The evaluation tuner: reading labelled positions, the fit on a small
// fixture, the weights printed back as source, and positions from games.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "board/position.h"
#include "eval/modern/evaluate.h"
#include "tools/tune/extract.h"
#include "tools/tune/texel.h"
#include "tools/tune/tunedata.h"
#include "tools/tune/weightsource.h"

namespace {

const std::string DATA = SORLET_TEST_DATA;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TuneData, ReadsResultsAndScores) {
  TuneData data;
  data.skipped = 0;
  EXPECT_TRUE(AddTuneLine("4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1 [1.0] 250", &data));
  EXPECT_TRUE(AddTuneLine("4k3/8/8/8/8/8/PPP5/4K3 b - - 0 1 [1/2-1/2]", &data));
  EXPECT_TRUE(AddTuneLine("4k3/pp6/8/8/8/8/PPP5/4K3 w - - 0 1 [0-1] -40\n", &data));
  ASSERT_EQ(data.samples.size(), 3u);
  EXPECT_EQ(data.samples[0].result, 1.0f);
  EXPECT_TRUE(data.samples[0].hasScore);
  EXPECT_EQ(data.samples[0].score, 250.0f);
  EXPECT_EQ(data.samples[1].result, 0.5f);
  EXPECT_FALSE(data.samples[1].hasScore);
  EXPECT_EQ(data.samples[2].result, 0.0f);
  EXPECT_EQ(data.samples[2].score, -40.0f);
  const char* bad[] = {
    "", "4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", "4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1 [2.0]",
    "not a position [1.0]", "4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1 [1.0",
    "8/8/8/8/8/8/8/8 w - - 0 1 [0.5]",          // no kings
    "4k3/8/8/8/8/8/8/4KB2 w - - 0 1 [0.5]",     // a draw by material: nothing to fit
  };
  for (const char* line : bad) EXPECT_FALSE(AddTuneLine(line, &data)) << line;
  EXPECT_EQ(data.samples.size(), 3u);
  EXPECT_FALSE(LoadTuneData("/nonexistent/tune.txt", &data));
}

struct TuneFixture : testing::Test {
  TuneData data;
  TuneWeights w;
  void SetUp() override {
    data.skipped = 0;
    ASSERT_TRUE(LoadTuneData((DATA + "/tune.txt").c_str(), &data));
    ASSERT_GE(data.samples.size(), 300u);
    EXPECT_EQ(data.skipped, 0);
    WeightsFromScores(MODERN_WEIGHTS, &w);
  }
};

// The sparse trace evaluates as the engine does, up to the engine's two
// integer truncations (the endgame scale, the blend): less than 2 together.
TEST_F(TuneFixture, SamplesEvaluateAsTheEngine) {
  std::ifstream in(DATA + "/tune.txt");
  Position* pos = NewPosition();
  size_t i = 0;
  for (std::string line; std::getline(in, line); i++) {
    ASSERT_EQ(SetFen(pos, line.substr(0, line.find('[')).c_str()), 1) << line;
    ModernTrace trace;
    const int white = TraceModern(pos, &trace);
    EXPECT_NEAR(SampleEval(data, data.samples[i], w), white, 1.999) << line;
  }
  EXPECT_EQ(i, data.samples.size());
  FreePosition(pos);
}

TEST_F(TuneFixture, FitLowersTheError) {
  const double k = FitK(data, w);
  EXPECT_GT(k, 0.1);
  EXPECT_LT(k, 3.9);
  const double before = TuneError(data, w, k, 1.0);
  // K is the minimum: either side is worse.
  EXPECT_LT(before, TuneError(data, w, k * 1.2, 1.0));
  EXPECT_LT(before, TuneError(data, w, k / 1.2, 1.0));
  TuneParams p = {1.0, 100, 1.0, 0.0, {}};
  RunAdam(data, &w, k, p, nullptr);
  const double after = TuneError(data, w, k, 1.0);
  EXPECT_LT(after, before * 0.97);
  // Blended with the search scores the target moves, and the fit still helps.
  TuneWeights start;
  WeightsFromScores(MODERN_WEIGHTS, &start);
  p.lambda = 0.5;
  const double blendedBefore = TuneError(data, start, k, 0.5);
  RunAdam(data, &start, k, p, nullptr);
  EXPECT_LT(TuneError(data, start, k, 0.5), blendedBefore);
}

// Fixed weights stay as they start; the others move.
TEST_F(TuneFixture, FixedWeightsStay) {
  const double k = FitK(data, w);
  TuneParams p = {1.0, 20, 1.0, 0.0, std::vector<bool>(W_COUNT, true)};
  for (int i = W_MOB_KNIGHT; i < W_DOUBLED; i++) p.fixed[i] = false;
  const TuneWeights start = w;
  RunAdam(data, &w, k, p, nullptr);
  int moved = 0;
  for (int i = 0; i < W_COUNT; i++) {
    const bool changed = w.mg[i] != start.mg[i] || w.eg[i] != start.eg[i];
    if (p.fixed[i]) {
      EXPECT_FALSE(changed) << i;
    }
    moved += changed;
  }
  EXPECT_GT(moved, 20);
}

// The committed weights file is what the tuner prints for its weights.
TEST(WeightSource, PrintsTheCommittedFile) {
  const std::string path = testing::TempDir() + "weights_out.cpp";
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  PrintWeightsSource(f, MODERN_WEIGHTS);
  fclose(f);
  EXPECT_EQ(ReadFile(path), ReadFile(DATA + "/../../eval/modern/weights.cpp"));
  std::remove(path.c_str());
}

// Weights files read back: the committed one gives the weights compiled in;
// the starting values are complete; a file short of one value is refused.
TEST(WeightSource, ReadsWeightFiles) {
  Score w[W_COUNT];
  ASSERT_TRUE(ReadWeightsSource((DATA + "/../../eval/modern/weights.cpp").c_str(), w));
  for (int i = 0; i < W_COUNT; i++) EXPECT_EQ(w[i], MODERN_WEIGHTS[i]) << i;
  EXPECT_TRUE(ReadWeightsSource((DATA + "/../../tools/tune/start_weights.txt").c_str(), w));
  const std::string path = testing::TempDir() + "weights_short.cpp";
  std::string text = ReadFile(DATA + "/../../eval/modern/weights.cpp");
  text.erase(text.rfind("S("), 12);
  {
    std::ofstream f(path);
    f << text;
  }
  EXPECT_FALSE(ReadWeightsSource(path.c_str(), w));
  std::remove(path.c_str());
  EXPECT_FALSE(ReadWeightsSource("/nonexistent/weights.cpp", w));
}

// Positions from three games (won, lost, drawn): labelled with their game's
// result, quiet, not in check, past the skipped plies.
TEST(Extract, QuietPositionsWithResults) {
  const std::string path = testing::TempDir() + "extract_out.txt";
  FILE* out = fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  ExtractParams p = {8, 0, nullptr};
  ExtractCounts counts = {0, 0, 0, 0};
  ASSERT_TRUE(ExtractPositions((DATA + "/selfplay.pgn").c_str(), out, p, &counts));
  fclose(out);
  EXPECT_EQ(counts.games, 3);
  EXPECT_EQ(counts.unreadable, 0);
  EXPECT_GT(counts.positions, 30);

  std::ifstream in(path);
  Position* pos = NewPosition();
  long lines = 0;
  int labels[3] = {0, 0, 0};
  std::string first;
  for (std::string line; std::getline(in, line); lines++) {
    if (first.empty()) first = line;
    const size_t open = line.find('[');
    ASSERT_NE(open, std::string::npos) << line;
    ASSERT_EQ(SetFen(pos, line.substr(0, open).c_str()), 1) << line;
    EXPECT_FALSE(IsAttacked(pos, pos->king[pos->side], pos->opp)) << line;
    const std::string label = line.substr(open, 5);
    labels[label == "[1.0]" ? 0 : label == "[0.0]" ? 1 : 2]++;
    TuneData one;
    one.skipped = 0;
    EXPECT_TRUE(AddTuneLine(line.c_str(), &one)) << line;
    EXPECT_TRUE(one.samples.empty() || one.samples[0].hasScore) << line;
  }
  EXPECT_EQ(lines, counts.positions);
  for (int n : labels) EXPECT_GT(n, 0);
  // The first game starts from its FEN tag; the first plies are skipped.
  ASSERT_EQ(SetFen(pos, first.substr(0, first.find('[')).c_str()), 1);
  EXPECT_GE(pos->ply, 8 + 8);
  FreePosition(pos);
  std::remove(path.c_str());

  ExtractCounts none = {0, 0, 0, 0};
  EXPECT_FALSE(ExtractPositions("/nonexistent/games.pgn", stdout, p, &none));
}

long CountLines(const std::string& path) {
  std::ifstream in(path);
  long n = 0;
  for (std::string line; std::getline(in, line);) n++;
  return n;
}

// With a held-out file each kept position goes to one of the two files, and
// every position of a game to the same one.
TEST(Extract, HeldOutOpenings) {
  const std::string outPath = testing::TempDir() + "fit.txt", heldPath = testing::TempDir() + "held.txt";
  FILE* out = fopen(outPath.c_str(), "w");
  FILE* held = fopen(heldPath.c_str(), "w");
  ASSERT_TRUE(out && held);
  ExtractParams p = {8, 0, held};
  ExtractCounts counts = {0, 0, 0, 0};
  ASSERT_TRUE(ExtractPositions((DATA + "/selfplay.pgn").c_str(), out, p, &counts));
  fclose(out);
  fclose(held);
  EXPECT_EQ(CountLines(outPath) + CountLines(heldPath), counts.positions);
  EXPECT_EQ(CountLines(heldPath), counts.heldPositions);
  // The fixture's three games have three different results: no result may
  // turn up in both files.
  std::set<std::string> labels[2];
  const std::string paths[2] = {outPath, heldPath};
  for (int k = 0; k < 2; k++) {
    std::ifstream in(paths[k]);
    for (std::string line; std::getline(in, line);) labels[k].insert(line.substr(line.find('['), 5));
  }
  for (const std::string& label : labels[0]) EXPECT_EQ(labels[1].count(label), 0u) << label;
  EXPECT_EQ(labels[0].size() + labels[1].size(), 3u);
  std::remove(outPath.c_str());
  std::remove(heldPath.c_str());
}

// Games that cannot be followed are counted and skipped: a move that does
// not fit, a set-up without kings, a FEN that does not parse.
TEST(Extract, UnreadableGames) {
  const std::string pgn = testing::TempDir() + "bad_games.pgn";
  {
    std::ofstream f(pgn);
    f << "[Result \"1-0\"]\n\n1. e4 e5 2. Ke3 Nf6 1-0\n\n"
      << "[Result \"0-1\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n1. a4 0-1\n\n"
      << "[Result \"1/2-1/2\"]\n[FEN \"not a position\"]\n\n1. a4 1/2-1/2\n\n"
      << "[Result \"*\"]\n\n1. e4 *\n";
  }
  const std::string out = testing::TempDir() + "bad_out.txt";
  FILE* f = fopen(out.c_str(), "w");
  ASSERT_NE(f, nullptr);
  ExtractParams p = {0, 1000, nullptr};
  ExtractCounts counts = {0, 0, 0, 0};
  ASSERT_TRUE(ExtractPositions(pgn.c_str(), f, p, &counts));
  fclose(f);
  EXPECT_EQ(counts.unreadable, 3);
  EXPECT_EQ(counts.games, 1);  // the first game, cut at its third move; the unfinished one is no game
  EXPECT_EQ(counts.positions, 0);  // the first game's moves carry no scores
  std::remove(pgn.c_str());
  std::remove(out.c_str());
}

}  // namespace
