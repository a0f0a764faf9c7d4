// Command-word matching with a minimum abbreviation, for the command
// tables and for the words that interrupt a long console job.
#pragma once

// True when the first word of line is a prefix of keyword (or equal to it),
// compared case-sensitively, and at least minimum characters long.
bool MatchCommand(const char* line, const char* keyword, int minimum);

// One row of a command table: the keyword, its shortest abbreviation and
// what it does with the whole line.
struct CommandRow {
  const char* keyword;
  int minimum;
  void (*run)(const char* line);
};

// The first of count rows whose keyword the line's first word abbreviates,
// or nullptr; the order decides between abbreviations.
const CommandRow* FindRow(const CommandRow* rows, int count, const char* line);
template <int N>
inline const CommandRow* FindRow(const CommandRow (&rows)[N], const char* line) {
  return FindRow(rows, N, line);
}
