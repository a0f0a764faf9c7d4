// The playing styles, each a row of functions: the classic search and
// evaluation (search/classic/, eval/classic/) and the modern ones
// (search/modern/, eval/modern/). The driver, the threads, the report, the
// bench and the commands use a style only through its row, and a search
// picks the row once, at its start; this is the one place that knows them
// all.
#pragma once
#include <cstdint>

struct Position;
struct SearchWorker;
struct TimeManager;

enum { STYLE_CLASSIC = 0, STYLE_MODERN = 1, STYLE_COUNT = 2 };

// How an iteration's score stands to the window it searched.
enum { ITERATION_EXACT, ITERATION_FAIL_LOW, ITERATION_FAIL_HIGH };

struct Iteration {
  int32_t score;
  int32_t fail;  // ITERATION_...
};

// What the eval command shows of a static score beyond the score itself:
// the evaluations the style has, each with its own score (the one in use
// first), and the rule of an ending that changed the one in use.
struct EvalPart {
  const char* name;
  int32_t score;
  char note[320];  // "" or what to say beside the score
};

struct EvalExplained {
  int32_t score;  // as the row's evaluate gives it
  int32_t parts;
  EvalPart part[2];
  const char* ruleName;  // the rule that made score of part[0]'s, or nullptr
};

struct SearchStyle {
  // Readies the worker's part of this style for a search on its root; a
  // helper may find no memory for it (false), and then sits the search out.
  bool (*start)(SearchWorker* w);
  // One iteration to depth plies from the worker's root: row 0 of the PV
  // and the root lines filled. An iteration that fails is searched again
  // at the same depth.
  Iteration (*iterate)(SearchWorker* w, int depth);
  // After an iteration inside its window, in a game: whether to start no
  // other. Both rules are the time manager's (search/timeman.h).
  bool (*timeUp)(const SearchWorker* w, const TimeManager* clock, int score, int depth);
  // The static score of pos for the side to move as the style's search
  // scores it, with no window (the "eval" command).
  int (*evaluate)(SearchWorker* w, const Position* pos);
  // The same with what went into it; null in a style that has nothing to
  // add to the score.
  void (*explain)(SearchWorker* w, const Position* pos, EvalExplained* out);
  // Forgets what the worker's part of this style learnt (Clear Hash).
  void (*clear)(SearchWorker* w);
};

extern const SearchStyle STYLES[STYLE_COUNT];
// The names by style, ending with nullptr (the option's choices).
extern const char* const STYLE_NAME[STYLE_COUNT + 1];
