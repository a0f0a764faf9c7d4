// Play at a limited strength: the levels' table, the choice of a second
// move and its rules, and the searches it limits (and those it leaves
// alone), through the shared driver.
#include <gtest/gtest.h>

#include <set>

#include "board/position.h"
#include "eval/nnue/nnue.h"
#include "frontend/state.h"
#include "movegen/listed.h"
#include "search/levels.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/score.h"
#include "search/search.h"
#include "search/strength.h"
#include "search/style.h"
#include "search/tt.h"
#include "search/worker.h"
#include "tests/unit/searching.h"

namespace {

// Down the range every level searches less and strays more often and further.
TEST(StrengthLevels, WeakerAllTheWayDown) {
  StrengthLevel last = LevelFor(ELO_MIN);
  EXPECT_EQ(last.elo, ELO_MIN);
  EXPECT_EQ(LevelFor(ELO_MAX).elo, ELO_MAX);
  for (int32_t elo = ELO_MIN + 1; elo <= ELO_MAX; elo++) {
    const StrengthLevel l = LevelFor(elo);
    EXPECT_GE(l.nodes, last.nodes) << elo;
    EXPECT_GE(l.depth, last.depth) << elo;
    EXPECT_LE(l.mistakes, last.mistakes) << elo;
    EXPECT_LE(l.margin, last.margin) << elo;
    last = l;
  }
  // A search polls its limits every 1024 nodes: a level cannot stop sooner.
  // A second choice never gives away a minor piece, and 1000 per mille is
  // every move.
  for (int32_t elo = ELO_MIN; elo <= ELO_MAX; elo++) {
    const StrengthLevel l = LevelFor(elo);
    EXPECT_GE(l.nodes, 1024) << elo;
    EXPECT_GE(l.depth, 1) << elo;
    EXPECT_GE(l.margin, 0) << elo;
    EXPECT_LT(l.margin, 300) << elo;
    EXPECT_GE(l.mistakes, 0) << elo;
    EXPECT_LE(l.mistakes, 1000) << elo;
  }
  // Outside the range, its ends.
  EXPECT_EQ(LevelFor(0).nodes, LevelFor(ELO_MIN).nodes);
  EXPECT_EQ(LevelFor(0).margin, LevelFor(ELO_MIN).margin);
  EXPECT_EQ(LevelFor(99999).nodes, LevelFor(ELO_MAX).nodes);
  EXPECT_EQ(LevelFor(99999).mistakes, LevelFor(ELO_MAX).mistakes);
}

TEST(HumanChoice, MistakesComeAtTheLevelsRate) {
  for (int32_t mistakes : {0, 200, 1000}) {
    StrengthLevel l = LevelFor(ELO_MIN);
    l.mistakes = mistakes;
    int turns = 0;
    for (uint32_t i = 0; i < 10000; i++) turns += IsMistakeTurn(&l, HumanSeed(0x1234ULL, i));
    EXPECT_NEAR(turns, mistakes * 10, 300) << mistakes;
  }
  // The count and the key both move the seed.
  EXPECT_NE(HumanSeed(1, 0), HumanSeed(1, 1));
  EXPECT_NE(HumanSeed(1, 0), HumanSeed(2, 0));
}

// Root lines in search order: move i + 1 scores scores[i].
struct Lines {
  KeptLine lines[8];
  int count;
};
Lines MakeLines(std::initializer_list<int> scores) {
  Lines l = {};
  for (int s : scores) {
    KeptLine& k = l.lines[l.count];
    k.line[0] = (Move)(l.count + 1);
    k.length = 1;
    k.score = s;
    l.count++;
  }
  return l;
}

// The choices over many seeds, as indices; -1 for "play the best". The
// seed alone decides: asked again, the same choice.
std::set<int> Choices(const Lines& l, Move best, int margin) {
  std::set<int> seen;
  for (uint64_t seed = 0; seed < 300; seed++) {
    const int i = ChooseSecondMove(l.lines, l.count, best, margin, seed * 0x9E37ULL);
    EXPECT_EQ(ChooseSecondMove(l.lines, l.count, best, margin, seed * 0x9E37ULL), i) << seed;
    seen.insert(i);
  }
  return seen;
}

TEST(HumanChoice, OnlyMovesWithinTheMarginAndNeverAMissedMate) {
  const int MATED_SOON = -MATE_BOUND;  // the lowest score that is no mate
  struct Case {
    const char* what;
    Lines lines;
    Move best;
    int margin;
    std::set<int> choices;
  } cases[] = {
      {"the one move within the margin, every time", MakeLines({50, 40, -300}), 1, 30, {1}},
      {"nothing close enough", MakeLines({100, 20, -50}), 1, 50, {-1}},
      {"a mate to play", MakeLines({MATE - 1, 50, 40}), 1, 250, {-1}},
      {"a longer mate is no second choice either", MakeLines({MATE - 1, MATE - 3, 0}), 1, 250, {-1}},
      {"mated whatever is played", MakeLines({-MATE + 2, -MATE + 4}), 2, 250, {-1}},
      {"never into a mate", MakeLines({MATED_SOON, MATED_SOON - 1}), 1, 250, {-1}},
      {"one legal move", MakeLines({0}), 1, 250, {-1}},
      {"margin 0: an equal move only", MakeLines({50, 49, 50}), 1, 0, {2}},
      {"the answer is never its own second choice", MakeLines({60, 80}), 1, 30, {1}},
      {"the top line when the answer is another", MakeLines({80, 60, 79}), 2, 5, {0, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Choices(c.lines, c.best, c.margin), c.choices) << c.what;
}

TEST(HumanChoice, NearerMovesAreLikelier) {
  const Lines l = MakeLines({0, -10, -100, -101});
  int count[4] = {0, 0, 0, 0};
  for (uint64_t seed = 0; seed < 2000; seed++) {
    const int i = ChooseSecondMove(l.lines, l.count, 1, 100, seed);
    ASSERT_TRUE(i == 1 || i == 2) << i;
    count[i]++;
  }
  EXPECT_GT(count[1], count[2] * 2);
  EXPECT_GT(count[2], 0);
}

// The caller's limits and the level's, the tighter of each; a turn for a
// mistake, and only such a turn, scores every root move.
TEST(HumanPlay, TheTighterLimitsAndEveryLineOnATurnForAMistake) {
  searchOptions.elo = 1800;
  const StrengthLevel l = LevelFor(1800);
  Position pos;
  ClearPosition(&pos);
  ASSERT_TRUE(SetFen(&pos, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"));
  const struct {
    int64_t nodes, wantNodes;
    int32_t depth, wantDepth;
  } cases[] = {{0, l.nodes, 0, l.depth},
               {500, 500, 1, 1},
               {l.nodes * 10, l.nodes, l.depth + 5, l.depth}};
  static HumanPlay h;
  int mistakes = 0, turns = 0;
  for (const auto& c : cases) {
    for (int i = 0; i < 20; i++, turns++) {
      SearchLimits limits = LimitsFor(MODE_THINK, 1000);
      limits.nodes = c.nodes;
      limits.depth = c.depth;
      BeginHumanPlay(&h, &pos, &limits, nullptr);
      EXPECT_EQ(h.limits.nodes, c.wantNodes);
      EXPECT_EQ(h.limits.depth, c.wantDepth);
      EXPECT_EQ(h.limits.budget, 1000);
      EXPECT_TRUE(h.limits.oneThread);
      EXPECT_EQ(h.limits.allLines, h.mistake);
      mistakes += h.mistake;
    }
  }
  searchOptions.elo = ELO_MIN;
  EXPECT_GT(mistakes, 0) << turns;
  EXPECT_LT(mistakes, turns);
}

const char* const POSITIONS[] = {
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 0 14",
    "r4rk1/1b2qp2/4p1pQ/p2p4/3P4/1pP2P1P/1PR2NP1/1R4K1 w - - 0 24",
};

// What the caller sees of each finished iteration: the last one's lines.
struct Seen {
  int deepest;
  RootLine lines[ROOT_LINES + 1];
};
bool KeepLast(const IterationInfo* info) {
  Seen* s = (Seen*)info->context;
  if (info->depth > s->deepest) s->deepest = info->depth;
  for (int i = 1; i <= ROOT_LINES; i++) s->lines[i] = info->rootLines[i];
  return false;
}

struct LimitedSearch : ::testing::Test {
  Position pos;
  Seen seen;
  void SetUp() override {
    QuietInput();
    uciMode = true;
    ResizeHash(16);
    ClearAllSearchTables();
    searchOptions.multiPV = 1;
    searchOptions.style = STYLE_MODERN;
    searchOptions.limitStrength = 1;
    searchOptions.elo = ELO_MIN;
    ClearPosition(&pos);
    ASSERT_TRUE(SetFen(&pos, POSITIONS[0]));
  }
  void TearDown() override {
    searchOptions.limitStrength = 0;
    searchOptions.elo = ELO_MIN;
    searchOptions.style = STYLE_CLASSIC;
    searchOptions.useNet = 1;
    SetSearchThreads(1);
  }
  SearchResult Search(int mode, int depth, int64_t nodes = 0) {
    seen.deepest = 0;
    const SearchEvents events = {&seen, nullptr, nullptr, KeepLast, nullptr, nullptr};
    SearchLimits limits = LimitsFor(mode, INFINITE_TIME);
    limits.depth = depth;
    limits.nodes = nodes;
    return RunSearch(&pos, &limits, &events);
  }
};

// A game search keeps to the level's depth and nodes, on the main thread
// alone whatever Threads says.
TEST_F(LimitedSearch, KeepsToTheLevelOnOneThread) {
  for (int32_t elo : {ELO_MIN, 1800, 2400}) {
    SetUp();
    searchOptions.elo = elo;
    SetSearchThreads(4);
    const StrengthLevel l = LevelFor(elo);
    const SearchResult r = Search(MODE_THINK, 0);
    EXPECT_TRUE(IsListedMove(&pos, r.best)) << elo;
    EXPECT_LE(seen.deepest, l.depth) << elo;
    EXPECT_GE(seen.deepest, 1) << elo;
    // The limit is seen at the poll every 1024 nodes.
    EXPECT_LE(r.nodes, l.nodes + 1024) << elo;
    EXPECT_EQ(SearchedNodes(), MainWorker()->nodes + MainWorker()->qnodes) << elo;
  }
}

// The levels are measured with the modern style and its hand-written
// evaluation: a limited search plays them whatever Style and Use NNUE say.
// At the top level, which never strays, it is that modern search itself.
TEST_F(LimitedSearch, PlaysTheModernStyleByHandWhateverTheOptionsSay) {
  char message[NET_MESSAGE_SIZE];
  ASSERT_TRUE(InitNnue(message)) << message;
  ASSERT_EQ(LevelFor(ELO_MAX).mistakes, 0);
  searchOptions.elo = ELO_MAX;
  const struct {
    int32_t style, on, net;
  } cases[] = {{STYLE_MODERN, 0, 0}, {STYLE_MODERN, 1, 0}, {STYLE_MODERN, 1, 1},
               {STYLE_CLASSIC, 1, 1}, {STYLE_CLASSIC, 1, 0}, {STYLE_CLASSIC, 0, 0},
               {STYLE_MODERN, 0, 1}};
  const int N = sizeof cases / sizeof cases[0];
  SearchResult r[N];
  bool net[N];
  for (int i = 0; i < N; i++) {
    ClearAllSearchTables();
    searchOptions.style = cases[i].style;
    searchOptions.limitStrength = cases[i].on;
    searchOptions.useNet = cases[i].net;
    r[i] = Search(MODE_THINK, 6);
    net[i] = MainWorker()->modern.useNet;
    EXPECT_EQ(seen.deepest, 6) << i;
  }
  for (int i = 1; i < 5; i++) {
    EXPECT_EQ(r[i].nodes, r[0].nodes) << i;
    EXPECT_EQ(r[i].best, r[0].best) << i;
    EXPECT_FALSE(net[i]) << i;
  }
  // The classic search of the same depth is another tree, and so is the
  // modern search with the network.
  EXPECT_NE(r[5].nodes, r[0].nodes);
  EXPECT_TRUE(net[6]);
  EXPECT_NE(r[6].nodes, r[0].nodes);
}

// Analysis, test suites and the bench search at full strength; so does a
// game search with the option off.
TEST_F(LimitedSearch, OnlyTheEnginesGameMovesAreLimited) {
  const int DEPTH = 7;  // deeper than the lowest level's
  ASSERT_LT(LevelFor(ELO_MIN).depth, DEPTH);
  const struct {
    int mode;
    int32_t on;
    bool limited;
  } cases[] = {{MODE_THINK, 1, true},  {MODE_ANALYZE, 1, false}, {MODE_EPD, 1, false},
               {MODE_BENCH, 1, false}, {MODE_THINK, 0, false}};
  for (const auto& c : cases) {
    searchOptions.limitStrength = c.on;
    Search(c.mode, DEPTH);
    EXPECT_EQ(seen.deepest == DEPTH, !c.limited) << c.mode << " " << c.on << ": " << seen.deepest;
  }
}

// At the lowest level the answer is now and then not the search's best, and
// then always a move its last iteration scored within the margin; the line
// the ponder move comes from is the answer's.
TEST_F(LimitedSearch, SecondChoicesStayWithinTheMargin) {
  const StrengthLevel l = LevelFor(ELO_MIN);
  int others = 0, searches = 0;
  for (const char* fen : POSITIONS) {
    ASSERT_TRUE(SetFen(&pos, fen));
    for (int i = 0; i < 15; i++, searches++) {
      const SearchResult r = Search(MODE_THINK, 0);
      ASSERT_TRUE(IsListedMove(&pos, r.best)) << fen;
      EXPECT_TRUE(searchShared.best.length >= 1 && searchShared.best.moves[0] == r.best) << fen;
      int top = -INFINITE_SCORE, mine = -INFINITE_SCORE;
      Move topMove = 0;
      for (int k = 1; k < ROOT_LINES && seen.lines[k].length > 0; k++) {
        const RootLine& rl = seen.lines[k];
        if (rl.score > top) top = rl.score, topMove = rl.line[0];
        if (rl.line[0] == r.best) mine = rl.score;
      }
      // A turn for a mistake scores every root move; the others the best only.
      if (r.best == topMove) continue;
      others++;
      EXPECT_LE(top - mine, l.margin) << fen << " " << Coord(r.best);
    }
  }
  EXPECT_GT(others, 0) << searches << " searches";
  EXPECT_LT(others, searches);
}

}  // namespace
