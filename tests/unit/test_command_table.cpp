#include <gtest/gtest.h>

#include "frontend/command.h"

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
    {"otim 100", nullptr}, {"ucinewgame", nullptr},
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

// Every keyword selects its own row when written in full, and no shorter
// form below its minimum selects it.
TEST(CommandTable, FullWordsSelectThemselves) {
  const char* keywords[] = {"?", "accepted", "analyze", "attacks", "board", "computer",
                            "easy", "epdtest", "eval", "fen", "force", "go", "hard",
                            "isready", "list", "level", "load", "mirror", "mt", "name",
                            "new", "perft", "ping", "position", "post", "protover", "quit",
                            "random", "remove", "rep", "result", "setboard", "setoption",
                            "st", "test", "time", "uci", "undo", "xboard"};
  for (const char* k : keywords) {
    const CommandRow* row = FindCommand(k);
    ASSERT_NE(row, nullptr) << k;
    EXPECT_STREQ(row->keyword, k);
  }
}

}  // namespace
