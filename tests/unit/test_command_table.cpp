#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "board/position.h"
#include "frontend/command.h"
#include "frontend/edits.h"
#include "frontend/options.h"
#include "frontend/state.h"
#include "search/limits.h"
#include "search/options.h"

namespace {

struct Abbreviation {
  const char* line;
  const char* keyword;  // nullptr: no row matches
};

// Which row a line's first word selects, by the order and the minimums.
const Abbreviation ABBREVIATIONS[] = {
    {"a", "attacks"},   {"an", "analyze"},   {"b", "board"},      {"e", "eval"},
    {"l", "list"},      {"q", "quit"},       {"t", "test"},       {"u", "undo"},
    {"ti", "time"},     {"lo", "load"},      {"mi", "mirror"},    {"pe", "perft"},
    {"rem", "remove"},  {"ep", nullptr},     {"epd", "epdtest"},  {"ev", "eval"},
    {"fen", "fen"},     {"fo", nullptr},     {"forc", nullptr},   {"force", "force"},
    {"go", "go"},       {"is", nullptr},     {"isready", "isready"},
    {"le", nullptr},    {"level", "level"},  {"li", "list"},      {"mt", "mt"},
    {"ne", nullptr},    {"new", "new"},      {"pi", nullptr},     {"ping", "ping"},
    {"po", nullptr},    {"posi", nullptr},   {"position", "position"},
    {"post", "post"},   {"pro", nullptr},    {"protover", "protover"},
    {"qu", "quit"},     {"quit", "quit"},    {"ra", nullptr},     {"random", "random"},
    {"rep", "rep"},     {"res", nullptr},    {"result", "result"},
    {"set", nullptr},   {"setboard", "setboard"},                 {"setoption", "setoption"},
    {"st", "st"},       {"te", "test"},      {"tim", "time"},     {"uc", nullptr},
    {"uci", "uci"},     {"un", "undo"},      {"xb", nullptr},     {"xboard", "xboard"},
    {"?", "?"},         {"acc", nullptr},    {"accepted", "accepted"},
    {"att", "attacks"}, {"comp", "computer"}, {"easy", "easy"},   {"hard", "hard"},
    {"name", "name"},   {"ana", "analyze"},  {"bo", "board"},     {"perft", "perft"},
    // Words that select nothing.
    {"r", nullptr},     {"re", nullptr},     {"s", nullptr},      {"se", nullptr},
    {"p", nullptr},     {"n", nullptr},      {"m", nullptr},      {"g", nullptr},
    {"f", nullptr},     {"c", nullptr},      {"h", nullptr},      {"i", nullptr},
    {"x", nullptr},     {"", nullptr},       {" quit", nullptr},  {"Quit", nullptr},
    {"quits", nullptr}, {"undoo", nullptr},  {"stop", nullptr},   {"exit", nullptr},
    {"otim 100", nullptr}, {"ucinewgame", "ucinewgame"}, {"ucinew", nullptr},
    {"memory 64", "memory"}, {"mem", nullptr}, {".", nullptr}, {"rating 1 2", nullptr},
    // The bench and the help are taken only as whole words.
    {"be", nullptr},    {"benc", nullptr},   {"bench", "bench"},  {"bench 4", "bench"},
    {"he", nullptr},    {"hel", nullptr},    {"help", "help"},    {"helpme", nullptr},
    // Only the first word counts.
    {"go infinite", "go"}, {"b extra words", "board"}, {"st  0.5", "st"},
};

TEST(CommandTable, OrderAndMinimums) {
  for (const Abbreviation& a : ABBREVIATIONS) {
    const CommandRow* row = FindCommand(a.line);
    if (a.keyword == nullptr)
      EXPECT_EQ(row, nullptr) << "'" << a.line << "' selected " << row->keyword;
    else if (row == nullptr)
      ADD_FAILURE() << "'" << a.line << "' selected nothing, expected " << a.keyword;
    else
      EXPECT_STREQ(row->keyword, a.keyword) << "'" << a.line << "'";
  }
}

// Every keyword selects its own row when written in full (no earlier row
// shadows it).
TEST(CommandTable, FullWordsSelectThemselves) {
  const char* keywords[] = {"?", "accepted", "analyze", "attacks", "bench", "board", "computer",
                            "easy", "epdtest", "eval", "fen", "force", "go", "hard",
                            "help", "isready", "list", "level", "load", "mirror", "mt", "name",
                            "new", "perft", "ping", "position", "post", "protover", "quit",
                            "random", "remove", "rep", "result", "setboard", "setoption",
                            "st", "test", "time", "uci", "ucinewgame", "undo", "xboard",
                            "memory", "variant"};
  for (const char* k : keywords) {
    const CommandRow* row = FindCommand(k);
    ASSERT_NE(row, nullptr) << k;
    EXPECT_STREQ(row->keyword, k);
  }
}

// A line ends the engine's think as a game edit exactly when the command
// loop takes it for an edit row: every abbreviation of every keyword.
TEST(CommandTable, GameEditsAreTheLoopsEditRows) {
  const char* keywords[] = {"?", "accepted", "analyze", "attacks", "bench", "board", "computer",
                            "cores", "easy", "epdtest", "eval", "fen", "force", "go", "hard",
                            "help", "isready", "list", "level", "load", "memory", "mirror", "mt",
                            "name", "new", "option", "perft", "ping", "position", "post",
                            "protover", "quit", "random", "remove", "rep", "result", "setboard",
                            "setoption", "st", "style", "test", "time", "uci", "ucinewgame",
                            "undo", "variant", "xboard"};
  const char* edits[] = {"force", "new", "remove", "result", "setboard", "undo"};
  std::set<std::string> editLines;
  for (const char* k : keywords)
    for (size_t n = 1; n <= strlen(k); n++) {
      const std::string line = std::string(k, n) + " 1";
      const CommandRow* row = FindCommand(line.c_str());
      bool edit = false;
      for (const char* e : edits) edit = edit || (row && strcmp(row->keyword, e) == 0);
      EXPECT_EQ(EditsTheGame(line.c_str()), edit) << "'" << line << "'";
      if (edit) editLines.insert(line);
    }
  // force 1, new 1, remove 4, result 1, setboard 1, undo 4.
  EXPECT_EQ(editLines.size(), 12u);
}

// The clock rows set the budget of the next search; a missing or unreadable
// number leaves it alone, and overflowing ones saturate.
TEST(CommandRows, ClockBudgets) {
  Position* saved = gamePosition;
  gamePosition = NewPosition();
  SetStartPosition(gamePosition);
  int32_t keep = moveBudget;

  struct Budget {
    const char* line;
    int ply;
    int32_t before, after;
  };
  const Budget budgets[] = {
      {"st 0.5", 0, 7, 500},           {"st 0.0005", 0, 7, 0},
      {"st 2.3", 0, 7, 2300},          {"st  12", 0, 7, 12000},
      {"st", 0, 7, 7},                 {"st abc", 0, 7, 7},
      {"st -3", 0, 7, 0},              {"st 99999999999999999999", 0, 7, INT32_MAX},
      {"time 6000", 0, 7, 3000},       {"time 6000", 3, 7, 3000},
      {"time 6000", 4, 7, 2857},       {"time 6000", 41, 7, 2000},
      {"time", 0, 7, 7},               {"time x", 0, 7, 7},
      {"time -5", 0, 7, 0},            {"time 99999999999", 0, 7, INT32_MAX / 20},
      {"ti 6000", 80, 7, 1500},
  };
  for (const Budget& b : budgets) {
    gamePosition->ply = b.ply;
    moveBudget = b.before;
    const CommandRow* row = FindCommand(b.line);
    ASSERT_NE(row, nullptr) << b.line;
    row->run(b.line);
    EXPECT_EQ(moveBudget, b.after) << b.line << " at ply " << b.ply;
  }

  FreePosition(gamePosition);
  gamePosition = saved;
  moveBudget = keep;
}

// xboard's routine lines are taken silently in xboard mode only.
TEST(CommandTable, XboardRoutineLines) {
  const char* lines[] = {"otim 6000", "ics -", "rejected sigint", "rating 2100 1900", "."};
  for (const char* l : lines) {
    xboardMode = false;
    EXPECT_EQ(FindCommand(l), nullptr) << l;
    xboardMode = true;
    EXPECT_NE(FindCommand(l), nullptr) << l;
  }
  xboardMode = true;
  EXPECT_EQ(FindCommand("otimx 5"), nullptr);
  EXPECT_EQ(FindCommand("ot"), nullptr);
  xboardMode = false;
}

// Under xboard "level" sets the time control that "time" budgets with; the
// console keeps the plain rows. Bad fields leave the budget as it was.
TEST(CommandRows, XboardLevelAndTime) {
  Position* saved = gamePosition;
  gamePosition = NewPosition();
  SetStartPosition(gamePosition);
  int32_t keep = moveBudget, keepUse = budgetUse;

  const int U = -1;  // the budget's use unchanged
  const int GAME = TIME_GAME, FIXED = TIME_FIXED;
  struct Step {
    bool xboard;
    const char* line;
    int ply;
    int32_t after;  // -1: unchanged (7)
    int use;        // TIME_..., or U
  };
  const Step steps[] = {
      // Console: "level" does nothing, "time" is the design's share.
      {false, "level 40 5 0", 0, -1, U},
      {false, "time 6000", 0, 3000, GAME},
      // The console's "st" is a fixed time too.
      {false, "st 2", 0, 2000, FIXED},
      // 40 moves in 5 minutes: the first move gets a 40th of the clock.
      {true, "level 40 5 0", 0, (300000 - 50) / 40, GAME},
      {true, "time 6000", 0, (60000 - 50) / 40, GAME},
      // Move 40 of the session is its last: most of the clock, as a fixed time.
      {true, "time 6000", 78, (60000 - 50) * 4 / 5, FIXED},
      // Move 41 starts a new session.
      {true, "time 6000", 80, (60000 - 50) / 40, GAME},
      // min:sec and a fractional increment, sudden death.
      {true, "level 0 0:30 0.5", 0, (30000 - 50) / 20 + 500, GAME},
      {true, "time 100", 0, (1000 - 50) / 20 + 500 > (1000 - 50) / 3 ? (1000 - 50) / 3
                                                                    : (1000 - 50) / 20 + 500, GAME},
      {true, "time 3", 0, 9, GAME},  // 30 ms left: the margin takes 3 ms, a third of 27
      {true, "time 0", 0, 1, GAME},
      // "st" keeps its budget under "time", inside the clock.
      {true, "st 1", 0, 1000, FIXED},
      {true, "time 100", 0, 950, U},
      {true, "time 500", 0, 1000, U},
      // "level" ends the fixed time.
      {true, "level 0 1 0", 0, (60000 - 50) / 20, GAME},
      // Every move the last of its session.
      {true, "level 1 1 0", 0, (60000 - 50) * 4 / 5, FIXED},
      // Bad time controls change nothing.
      {true, "level", 0, -1, U},
      {true, "level 40", 0, -1, U},
      {true, "level 40 5", 0, -1, U},
      {true, "level x 5 0", 0, -1, U},
      {true, "level -1 5 0", 0, -1, U},
      {true, "level 40 y 0", 0, -1, U},
      {true, "level 40 -5 0", 0, -1, U},
      {true, "level 40 5 -1", 0, -1, U},
      {true, "level 40 5 z", 0, -1, U},
      // Huge fields saturate and stay positive.
      {true, "level 0 99999999999 99999999999", 0, INFINITE_TIME, GAME},
  };
  for (const Step& st : steps) {
    xboardMode = st.xboard;
    gamePosition->ply = st.ply;
    moveBudget = 7;
    budgetUse = U;
    const CommandRow* row = FindCommand(st.line);
    ASSERT_NE(row, nullptr) << st.line;
    row->run(st.line);
    EXPECT_EQ(moveBudget, st.after < 0 ? 7 : st.after)
        << st.line << " at ply " << st.ply << (st.xboard ? " (xboard)" : "");
    EXPECT_EQ(budgetUse, st.use) << st.line << " at ply " << st.ply
                                 << (st.xboard ? " (xboard)" : "");
  }
  // Leave no time control behind for later tests.
  xboardMode = true;
  FindCommand("level 0 1 0")->run("level 0 1 0");
  xboardMode = false;
  FreePosition(gamePosition);
  gamePosition = saved;
  moveBudget = keep;
  budgetUse = keepUse;
}

// A value out of range, no number, or an unknown name changes nothing.
TEST(CommandRows, MultiPVOption) {
  int32_t keep = searchOptions.multiPV;
  struct Option {
    const char* line;
    int32_t after;
  };
  const Option options[] = {
      {"setoption name MultiPV value 3", 3},   {"setoption name MultiPV value 999", 5},
      {"setoption name MultiPV value 0", 5},   {"setoption name MultiPV value -99999999999", 5},
      {"setoption name multipv value 9", 9},   {"setoption name Foo value 9", 5},
      {"setoption name MULTIPV value 4", 4},   {"setoption name MultiPVs value 4", 5},
      {"setoption name MultiPV", 5},           {"setoption name MultiPV value", 5},
      {"setoption x MultiPV y 7", 5},          {"setoption name MultiPV value 12abc", 5},
      {"setoption name MultiPV value 128", 128}, {"setoption  name  MultiPV  value  7 ", 7},
  };
  for (const Option& o : options) {
    searchOptions.multiPV = 5;
    FindCommand(o.line)->run(o.line);
    EXPECT_EQ(searchOptions.multiPV, o.after) << o.line;
  }
  searchOptions.multiPV = keep;
}

// Every row reads its own kind of value, and names with blanks are found
// whole, in any case.
TEST(OptionTable, ValuesByKind) {
  struct Case {
    const char* name;
    const char* value;
    bool ok;
    int32_t read;
  };
  const Case cases[] = {
      {"Hash", "64", true, 64},          {"hash", "0", false, 0},
      {"Hash", "32768", true, 32768},    {"Hash", "32769", false, 0},
      {"Style", "MODERN", true, 1},      {"Style", "nonsense", false, 0},
      {"style", "classic", true, 0},     {"Move Overhead", "0", true, 0},
      {"move overhead", "5000", true, 5000}, {"Move Overhead", "5001", false, 0},
      {"Move Overhead", "-1", false, 0}, {"Clear Hash", "", true, 0},
  };
  for (const Case& c : cases) {
    const OptionRow* r = FindOption(c.name, (int)strlen(c.name));
    ASSERT_NE(r, nullptr) << c.name;
    int32_t v = -7;
    EXPECT_EQ(ReadOptionValue(r, c.value, (int)strlen(c.value), &v), c.ok) << c.name << " " << c.value;
    if (c.ok) {
      EXPECT_EQ(v, c.read) << c.name << " " << c.value;
    }
  }
  for (const char* name : {"Move", "Overhead", "MoveOverhead", "Hash ", ""})
    EXPECT_EQ(FindOption(name, (int)strlen(name)), nullptr) << name;
}

}  // namespace
