#include "board/position.h"
#include "frontend/commands.h"
#include "frontend/display.h"
#include "shell/match.h"
#include "frontend/state.h"
#include "frontend/words.h"
#include "search/root.h"
#include "search/search.h"
#include "shell/input.h"
#include "shell/output.h"

namespace {

// Static: a line may be a megabyte long.
char pollLine[LINE_BUFFER];

struct PollRow {
  const char* keyword;
  int minimum;
  void (*run)(const char* line);
};

void StopAbort(const char*) { searchControl.stop = STOP_ABORT; }
void StopMove(const char*) { searchControl.stop = STOP_MOVE; }
void Quit(const char*) { QuitEngine(); }
void ReadyOk(const char*) { Out("readyok\n"); }
void ShowBoard(const char*) { PrintBoard(gamePosition); }

// "new" and "result" end the search and then do what they do when idle:
// the game is over, so the next one starts from the initial position.
void NewGame(const char*) {
  searchControl.stop = STOP_ABORT;
  forceMode = false;
  SetStartPosition(gamePosition);
}

// Only the number of lines can change during a search; the value is held
// inside the range the root records can serve.
void SetMultiPV(const char* line) {
  const char* name = WordAt(line, 2);
  const char* value = WordAt(line, 4);
  if (!name || !value || !WordEquals(name, "MultiPV")) return;
  int32_t n = 0;
  ReadInt(value, &n);
  searchControl.multiPV = ClampMultiPV(n);
}

const PollRow ANALYZE_ROWS[] = {
  {"board", 1, ShowBoard},   {"quit", 1, Quit},        {"isready", 7, ReadyOk},
  {"exit", 2, StopAbort},    {"stop", 2, StopAbort},   {"new", 3, NewGame},
  {"setoption", 8, SetMultiPV}, {"result", 6, NewGame}, {"ping", 4, RunPing},
  {nullptr, 0, nullptr},
};
const PollRow THINK_ROWS[] = {
  {"quit", 1, Quit},         {"isready", 7, ReadyOk},  {"?", 1, StopMove},
  {"stop", 4, StopMove},     {"new", 3, NewGame},      {"result", 6, NewGame},
  {"setoption", 8, SetMultiPV}, {"ping", 4, RunPing},
  {nullptr, 0, nullptr},
};
const PollRow EPD_ROWS[] = {
  {"board", 1, ShowBoard},   {"quit", 1, Quit},        {"exit", 2, StopAbort},
  {"new", 3, NewGame},       {"ping", 4, RunPing},
  {nullptr, 0, nullptr},
};

}  // namespace

// Called by the search every 1024 nodes: the clock first, then at most one
// waiting line. Lines that mean nothing during this search are dropped.
void CheckInput() {
  // A bench reads no input (it may run with input at its end) and knows no clock.
  if (searchControl.mode == MODE_BENCH) return;
  // A stopped search still passes polls while it unwinds; the lines that
  // follow the stopping one belong to the command loop.
  if (searchControl.stop != STOP_NONE) return;
  ClockTest();
  if (searchControl.stop != STOP_NONE) return;
  // InputAvailable looks at the stream's own buffer before the descriptor:
  // an interface often writes two lines at once.
  if (!InputAvailable()) return;
  ReadLine(pollLine);
  const PollRow* rows = searchControl.mode == MODE_ANALYZE ? ANALYZE_ROWS
                        : searchControl.mode == MODE_EPD   ? EPD_ROWS
                                                           : THINK_ROWS;
  for (const PollRow* r = rows; r->keyword; r++) {
    if (MatchCommand(pollLine, r->keyword, r->minimum)) {
      r->run(pollLine);
      return;
    }
  }
}
