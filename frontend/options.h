// The engine's options, one row each: every form in which an interface, the
// console or the command line sets one reads this table.
#pragma once
#include <cstdint>

enum { OPTION_SPIN, OPTION_CHECK, OPTION_COMBO, OPTION_BUTTON, OPTION_STRING };

// Room for a string option's value and for what its row says of it.
const int OPTION_TEXT_SIZE = 512;

struct OptionRow {
  const char* name;
  int32_t kind;
  int32_t min, max;
  const char* const* choices;  // a combo's values, ending with nullptr
  bool xboard;                 // offered to xboard as a feature (the rest it sets its own way)
  bool live;                   // takes effect during a search; the others wait for its end
  // The value in force (a check's 0 or 1, a combo's index), offered as the
  // default: an interface that sends the defaults back changes nothing. A
  // button has none.
  int32_t (*now)();
  void (*apply)(int32_t value);
  int32_t (*upper)();          // the most, when the machine decides it
  // A string row's value in force, offered as its default, and what sets
  // it: with apply false it only checks the value. False with the reason in
  // message (OPTION_TEXT_SIZE bytes), true with what to tell the interface,
  // or "", in message.
  const char* (*nowText)();
  bool (*setText)(const char* value, bool apply, char* message);
};

// The most a spin row takes.
int32_t OptionMax(const OptionRow* row);

// The row an option name of length characters names (any case), or nullptr.
const OptionRow* FindOption(const char* name, int length);
// Reads value (length characters) for the row: a number in range, true or
// false (or xboard's 1 or 0), one of the choices (any case); a button and a
// string take any value, which a string's row then judges. False when it is
// none of these.
bool ReadOptionValue(const OptionRow* row, const char* value, int length, int32_t* out);
// Sets an option from its texts, or says in the current output form why not
// (an unknown name, a bad value, a string its row refuses) and changes
// nothing; xboard's error names the line. True when it was set.
bool SetOptionByName(const char* name, int nameLength, const char* value, int valueLength,
                     const char* line);
// The "option name ..." lines of the answer to "uci".
void PrintUciOptions();
// The option="..." features for xboard, each after a blank, written to out.
void XboardOptionFeatures(char* out, int room);
// "setoption name N [value V]", UCI's form; during a search an option that
// cannot change then is kept for the command loop.
void RunSetoption(const char* line);
// "option N=V" (or "option N" for a button), xboard's form.
void RunOption(const char* line);
// Keeps a line of a setting that waits for the end of the search in
// progress, for run to carry out then.
void RunAfterSearch(const char* line, void (*run)(const char*));
// Carries out the lines kept while a search ran, in their order; the command
// loop calls it before each line, the engine's move before it ponders.
void RunDeferredOptions();
// The same two during a search.
void RunSetoptionSearching(const char* line);
void RunOptionSearching(const char* line);
// "style [S]": shows the style, or sets it as the Style option would.
void RunStyle(const char* line);
// "-option NAME=VALUE" and "-style S" on the command line: checked (a
// message on standard error and false when one cannot be set), and set
// when apply is true.
bool ReadCommandLineOptions(int argc, char** argv, bool apply);
// Clears every table a search learns in: the main table, the pawn and
// evaluation caches, killers and histories, in every thread's record.
void ClearAllTables();
// Both hash tables anew at a size, with the size lines at a console and
// after "xboard" (the Hash option, "-hash").
void ResizeHashTables(int32_t megabytes);
// Both tables anew at N megabytes (held to 1 to 1024 MB, as xboard's
// "memory" always was), without the size lines.
void ResizeHashQuietly(int32_t megabytes);
