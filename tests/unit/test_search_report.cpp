// Iteration reports in both forms, the move budget and the clock test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/position.h"
#include "frontend/report.h"
#include "frontend/state.h"
#include "search/limits.h"
#include "search/options.h"
#include "search/poll.h"
#include "search/pool.h"
#include "search/score.h"
#include "search/search.h"
#include "search/style.h"
#include "search/timeman.h"
#include "search/worker.h"

namespace {

// An iteration's report of 654 nodes after 985 ms, with the line of moves.
std::string Report(const Position* pos, const char* const* moves, int count, int depth, int score,
                   int fail, const RootLine* rootLines = nullptr) {
  BestLine best = {};
  Position copy = *pos;
  best.length = count;
  for (int i = 0; i < count; i++) {
    best.moves[i] = MoveFromCoord(&copy, moves[i]);
    EXPECT_TRUE(MakeMove(&copy, best.moves[i])) << moves[i];
  }
  const IterationInfo info = {pos, depth, score, fail, 654, 985, 0, rootLines, &best, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(ReportIteration(&info));
  return testing::internal::GetCapturedStdout();
}

TEST(SearchReport, ConsoleLine) {
  struct Case {
    const char* fen;
    const char* moves[3];
    int count, score;
    int fail;
    const char* expected;  // after the number fields
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {"e2e4", "e7e5", "g1f3"},
       3, 25, ITERATION_EXACT, "1. e4 e5 2. Nf3 \n"},
      // Black to move at game ply 9; the mark follows the check sign.
      {"4k3/8/8/8/8/8/r7/4K3 b - - 0 5", {"a2a1", "e1e2"}, 2, 25, ITERATION_FAIL_HIGH,
       "5. ... Ra1+! 6. Ke2 \n"},
      {"4k3/8/8/8/8/8/r7/4K3 b - - 0 5", {"a2a1", "e1e2"}, 2, 25, ITERATION_FAIL_LOW,
       "5. ... Ra1+? 6. Ke2 \n"},
      {"3k4/8/4K3/8/8/8/8/7R w - - 0 1", {"h1c1", "d8e8", "c1c8"}, 3, MATE - 3, ITERATION_EXACT,
       "1. Rc1 Ke8 2. Rc8# {+Mate in 2} \n"},
      {"3k4/8/4K3/8/8/8/8/2R5 b - - 1 1", {"d8e8", "c1c8"}, 2, -MATE + 2, ITERATION_EXACT,
       "1. ... Ke8 2. Rc8# {-Mate in 1} \n"},
      // A check that the score does not call mate gets the plain sign.
      {"3k4/8/4K3/8/8/8/8/2R5 b - - 1 1", {"d8e8", "c1c8"}, 2, -500, ITERATION_EXACT,
       "1. ... Ke8 2. Rc8+ \n"},
      {"3k4/8/4K3/8/8/8/8/2R5 b - - 1 1", {}, 0, 0, ITERATION_EXACT, "\n"},
  };
  uciMode = false;
  for (const Case& c : cases) {
    Position pos;
    ClearPosition(&pos);
    ASSERT_TRUE(SetFen(&pos, c.fen));
    // 985 ms show as 98 centiseconds.
    std::string fields = "  7 " + std::string(9 - std::to_string(c.score).size(), ' ') +
                         std::to_string(c.score) + "       98           654    ";
    EXPECT_EQ(Report(&pos, c.moves, c.count, 7, c.score, c.fail), fields + c.expected) << c.fen;
    char fen[FEN_BUFFER];
    EXPECT_STREQ(GetFen(&pos, fen), c.fen) << "the report moved the position";
  }
}

// Records are scanned in order up to the first empty one; equal scores keep
// the lower number first; the summary speed divides before it multiplies.
TEST(SearchReport, UciLines) {
  struct Rec {
    const char* move;
    int score;
  } recs[] = {{"e2e4", 40},     {"g1f3", MATE - 1}, {"b1c3", -MATE + 2},
              {"d2d4", 40},     {"c2c4", MATE - 59}, {"a2a3", -MATE + 60},
              {"h2h3", -MATE_BOUND}, {nullptr, 0},       {"f2f4", 900}};
  static RootLine rootLines[ROOT_LINES + 1];
  for (int i = 0; i < 9; i++) {
    RootLine& rl = rootLines[i + 1];
    if (!recs[i].move) continue;
    Position pos;
    ClearPosition(&pos);
    SetStartPosition(&pos);
    rl.line[0] = MoveFromCoord(&pos, recs[i].move);
    rl.line[1] = MoveFromCoord(&pos, "h7h6");  // only its notation is printed
    rl.length = 2;
    rl.score = recs[i].score;
  }
  Position start;
  ClearPosition(&start);
  SetStartPosition(&start);
  uciMode = true;
  searchOptions.multiPV = 9;
  BestLine best = {};
  const IterationInfo info = {&start, 9, 0, ITERATION_EXACT, 20999, 1010, 0, rootLines, &best,
                              nullptr};
  testing::internal::CaptureStdout();
  ReportIteration(&info);
  std::string out = testing::internal::GetCapturedStdout();
  uciMode = false;
  searchOptions.multiPV = 1;

  std::string tail = " nodes 20999 time 1010 pv ";
  std::string expected =
      "info multipv 1 depth 9 score mate 1" + tail + "g1f3 h7h6 \n"
      "info multipv 2 depth 9 score mate 30" + tail + "c2c4 h7h6 \n"
      "info multipv 3 depth 9 score cp 40" + tail + "e2e4 h7h6 \n"
      "info multipv 4 depth 9 score cp 40" + tail + "d2d4 h7h6 \n"
      "info multipv 5 depth 9 score cp -" + std::to_string(MATE_BOUND) + tail + "h2h3 h7h6 \n"
      "info multipv 6 depth 9 score mate -30" + tail + "a2a3 h7h6 \n"
      "info multipv 7 depth 9 score mate -1" + tail + "b1c3 h7h6 \n"
      "info time 1010 nodes 20999 nps 20000 seldepth 9 hashfull ";
  // The summary ends with the deepest ply (at least the depth) and the table's use.
  ASSERT_EQ(out.substr(0, expected.size()), expected);
  int hashFull = -1;
  ASSERT_EQ(sscanf(out.c_str() + expected.size(), "%d\n", &hashFull), 1) << out;
  EXPECT_GE(hashFull, 0);
  EXPECT_LE(hashFull, 1000);
}

// Every mate the search can reach is a mate in xboard's form too: the
// farthest ply, and one the table grafts on from a deeper node.
TEST(SearchReport, XboardMateScores) {
  const int cases[][2] = {
      {MATE - 1, 100001},   {MATE - 59, 100030},  {MATE - 63, 100032},
      {MATE - 127, 100064}, {-MATE + 2, -100001}, {-MATE + 60, -100030},
      {MATE_BOUND, MATE_BOUND}, {-MATE_BOUND, -MATE_BOUND}, {150, 150},
  };
  for (const auto& c : cases) EXPECT_EQ(XboardScore(c[0]), c[1]) << c[0];
}

TEST(TimeManager, BudgetAndClockTest) {
  struct {
    int32_t remaining, ply, budget;
  } budgets[] = {{60000, 0, 3000}, {60000, 3, 3000}, {60000, 4, 2857},
                 {60000, 41, 2000}, {60000, 80, 1500}, {60000, -7, 3000}};
  for (const auto& b : budgets)
    EXPECT_EQ(TimeForMove(b.remaining, b.ply), b.budget) << "ply " << b.ply;

  // The main thread's poll: the clock of a game or an EPD search, and the
  // node limit in any search, bench searches included.
  SearchWorker* w = MainWorker();
  struct {
    int mode, budget;
    int64_t nodeLimit, searched;
    int stop;
  } polls[] = {{MODE_THINK, 0, 0, 0, STOP_MOVE},         {MODE_EPD, 0, 0, 0, STOP_MOVE},
               {MODE_ANALYZE, 0, 0, 0, STOP_NONE},       {MODE_THINK, 100000, 0, 0, STOP_NONE},
               {MODE_BENCH, 0, 0, 0, STOP_NONE},         {MODE_BENCH, 0, 5000, 5000, STOP_MOVE},
               {MODE_BENCH, 0, 5000, 4999, STOP_NONE},   {MODE_THINK, 100000, 5000, 5000, STOP_MOVE}};
  for (const auto& c : polls) {
    SearchLimits limits = LimitsFor(c.mode, c.budget);
    limits.nodes = c.nodeLimit;
    w->limits = &limits;
    w->events = nullptr;
    w->nodes = c.searched;
    w->qnodes = 0;
    searchShared.stop = STOP_NONE;
    StartClock(&searchClock, c.budget, TIME_GAME);
    PollSearch(w);
    EXPECT_EQ(searchShared.stop, c.stop) << "mode " << c.mode << " budget " << c.budget
                                         << " nodes " << c.searched << " of " << c.nodeLimit;
  }
  w->nodes = 0;
  w->limits = nullptr;
  searchShared.stop = STOP_NONE;
}

// The budget of both protocols: a share over the moves to go plus the
// increment, a margin for lag, never more than a third of the clock (four
// fifths for the last move of a session), never below 1 ms.
TEST(TimeManager, TimeBudget) {
  struct {
    int32_t remaining, increment, movesToGo, ply, budget;
  } budgets[] = {
      // Sudden death without increment: the design's shrinking share.
      {60000, 0, 0, 0, 59950 / 20},       {60000, 0, 0, 80, 59950 / 40},
      // With an increment: a flat twentieth plus the increment.
      {60000, 500, 0, 0, 59950 / 20 + 500}, {60000, 500, 0, 80, 59950 / 20 + 500},
      // Moves to go share the clock out; the last one gets most of it,
      // increment or not, and none is a sudden death.
      {30000, 0, 40, 0, 29950 / 40},      {30000, 0, 2, 0, 29950 / 3},
      {30000, 0, 1, 0, 29950 * 4 / 5},    {30000, 0, 500, 0, 29950 / 50},
      {8000, 0, 1, 0, 7950 * 4 / 5},      {60000, 1000, 1, 0, 59950 * 4 / 5},
      {30000, 0, 0, 0, 29950 / 20},
      // A low clock: the increment never takes the budget past a third.
      {300, 1000, 0, 0, 270 / 3},         {100, 100, 0, 10, 90 / 3},
      // Nothing left, or nonsense: still a positive budget.
      {0, 0, 0, 0, 1},                    {1, 0, 0, 0, 1},
      {-500, -5, -3, -7, 1},              {5, 1000000, 1, 0, 4},
      // Huge clocks stay within a day.
      {INT32_MAX, INT32_MAX, 0, 0, INFINITE_TIME},
  };
  for (const auto& b : budgets) {
    int32_t got = TimeBudget(b.remaining, b.increment, b.movesToGo, b.ply);
    EXPECT_EQ(got, b.budget) << b.remaining << " +" << b.increment << " mtg " << b.movesToGo
                             << " ply " << b.ply;
  }
  // Never more than a third of any clock (four fifths for the last move),
  // never zero.
  for (int32_t r = 0; r < 5000; r += 7)
    for (int32_t inc : {0, 10, 100, 1000})
      for (int32_t mtg : {0, 1, 2, 40}) {
        int32_t got = TimeBudget(r, inc, mtg, 30);
        EXPECT_GE(got, 1);
        if (r >= 3) {
          EXPECT_LE(got, mtg == 1 ? r * 4 / 5 : r / 3) << r << " " << inc << " " << mtg;
        }
      }
}

// A fixed time per move stays inside the clock it is played from.
TEST(TimeManager, FixedBudget) {
  EXPECT_EQ(FixedBudget(1000, 10000), 1000);
  EXPECT_EQ(FixedBudget(1000, 1000), 950);
  EXPECT_EQ(FixedBudget(1000, 100), 90);
  EXPECT_EQ(FixedBudget(1000, 0), 1);
  EXPECT_EQ(FixedBudget(0, 1000), 1);
}

}  // namespace
