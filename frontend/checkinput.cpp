#include <cstring>

#include "board/position.h"
#include "frontend/command.h"
#include "frontend/commands.h"
#include "frontend/display.h"
#include "frontend/history.h"
#include "frontend/options.h"
#include "frontend/ponder.h"
#include "shell/match.h"
#include "frontend/state.h"
#include "shell/words.h"
#include "search/root.h"
#include "search/search.h"
#include "shell/clock.h"
#include "shell/input.h"
#include "shell/output.h"

namespace {

// Static: a line may be a megabyte long.
char pollLine[LINE_BUFFER];

// Pongs asked for while the engine thinks on its move; they go out after it.
const int PONG_ROOM = 4096;
char pendingPongs[PONG_ROOM];
int pendingLength = 0;

struct PollRow {
  const char* keyword;
  int minimum;
  void (*run)(const char* line);
};

void StopAbort(const char*) { searchControl.stop = STOP_ABORT; }
// "stop" and "?" also answer a search that waits for them.
void StopMove(const char*) {
  searchControl.stop = STOP_MOVE;
  searchControl.waitForStop = 0;
}
void Quit(const char*) { QuitEngine(); }

// True while a search that ended by itself waits for the word to answer.
bool waiting = false;

// UCI's predicted move was played: the search goes on with the clock it was
// given, counted from now.
void PonderHit(const char*) {
  if (searchControl.ponder) StartClockAfterPonder(searchControl.ponderBudget);
}
void ReadyOk(const char*) { Out("readyok\n"); }
void ShowBoard(const char*) { PrintBoard(gamePosition); }

// "new" and "result" end an analysis or a test run and then do what they
// do when idle: the next game starts from the initial position.
void NewGame(const char*) {
  searchControl.stop = STOP_ABORT;
  forceMode = false;
  SetStartPosition(gamePosition);
}


// xboard must see the move before the pong ("?" then "ping" relies on it).
void DeferPing(const char* line) {
  if (!xboardMode) {
    RunPing(line);
    return;
  }
  int n = (int)strlen(line);
  if (pendingLength + n + 1 >= PONG_ROOM) return;
  memcpy(pendingPongs + pendingLength, line, n);
  pendingPongs[pendingLength + 1] = 'o';
  pendingLength += n;
  pendingPongs[pendingLength++] = '\n';
}

// The analysed position follows the board: a change restarts the analysis.
void Restart() { searchControl.stop = STOP_RESTART; }
void AnalyzeUndo(const char*) {
  TakeBackGameMove(gamePosition);
  Restart();
}
void AnalyzeRemove(const char*) {
  TakeBackGameMove(gamePosition);
  TakeBackGameMove(gamePosition);
  Restart();
}
void AnalyzeSetboard(const char* line) {
  RunSetboard(line);
  Restart();
}

const PollRow ANALYZE_ROWS[] = {
  {"board", 1, ShowBoard},   {"quit", 1, Quit},        {"isready", 7, ReadyOk},
  {"exit", 2, StopAbort},    {"stop", 2, StopAbort},   {"new", 3, NewGame},
  {"setoption", 8, RunSetoptionSearching}, {"result", 6, NewGame}, {"ping", 4, RunPing},
  {"option", 6, RunOptionSearching},
  {"undo", 1, AnalyzeUndo},  {"remove", 3, AnalyzeRemove}, {"setboard", 8, AnalyzeSetboard},
  {nullptr, 0, nullptr},
};
const PollRow THINK_ROWS[] = {
  {"quit", 1, Quit},         {"isready", 7, ReadyOk},  {"?", 1, StopMove},
  {"stop", 4, StopMove},     {"setoption", 8, RunSetoptionSearching}, {"ping", 4, DeferPing},
  {"ponderhit", 9, PonderHit},
  {"option", 6, RunOptionSearching},
  {nullptr, 0, nullptr},
};
const PollRow EPD_ROWS[] = {
  {"board", 1, ShowBoard},   {"quit", 1, Quit},        {"exit", 2, StopAbort},
  {"new", 3, NewGame},       {"ping", 4, RunPing},
  {nullptr, 0, nullptr},
};

// Commands by which an interface takes the game out of the engine's hands
// (xboard's Edit Game, Edit Position, Take Back, a game ended): read as the
// command loop reads them, so that the same abbreviations count.
bool EditsTheGame(const char* line) {
  static const char* const EDITS[] = {"force", "new", "setboard", "undo", "remove", "result"};
  const CommandRow* row = FindCommand(line);
  if (!row) return false;
  for (const char* keyword : EDITS)
    if (strcmp(row->keyword, keyword) == 0) return true;
  return false;
}

// No more lines will come: a search ends as on "stop" (an analysis has
// nothing to answer); an EPD run goes on to the end of its file.
void InputGone() {
  SearchControl& sc = searchControl;
  if (sc.mode == MODE_THINK && sc.ponder && xboardMode) {
    // An xboard ponder search has no move of the engine's to give.
    sc.stop = STOP_ABORT;
  } else if (sc.mode == MODE_THINK) {
    sc.stop = STOP_MOVE;
    sc.waitForStop = 0;
  } else if (sc.mode == MODE_ANALYZE) {
    sc.stop = STOP_ABORT;
  }
}

void RunPollLine(const char* line) {
  SearchControl& sc = searchControl;
  if (sc.mode == MODE_THINK && PonderLine(line)) return;
  // A move played during an analysis moves the analysed position on.
  if (sc.mode == MODE_ANALYZE && LooksLikeMove(line)) {
    if (EnterMove(line))
      Restart();
    else
      RefuseMove(line);
    return;
  }
  const PollRow* rows = sc.mode == MODE_ANALYZE ? ANALYZE_ROWS
                        : sc.mode == MODE_EPD   ? EPD_ROWS
                                                : THINK_ROWS;
  for (const PollRow* r = rows; r->keyword; r++) {
    if (MatchCommand(line, r->keyword, r->minimum)) {
      r->run(line);
      return;
    }
  }
  // The engine must not move on a board the interface has taken back: the
  // search ends without a move, and the command loop then carries the line
  // out as it would between moves.
  if (sc.mode == MODE_THINK && EditsTheGame(line)) {
    sc.stop = STOP_ABORT;
    UnreadLine(line);
    return;
  }
  // Lines the EPD runner does not handle wait for the command loop; during
  // a search they mean nothing and are dropped.
  if (sc.mode == MODE_EPD) KeepLine(line);
}

}  // namespace

// Called by the search every 1024 nodes: the clock first, then at most one
// waiting line.
static void CheckInput() {
  SearchControl& sc = searchControl;
  if (sc.mode == MODE_BENCH) return;
  // A stopped search still passes polls while it unwinds; the lines that
  // follow the stopping one belong to the command loop.
  if (sc.stop != STOP_NONE) return;
  ClockTest();
  if (sc.stop != STOP_NONE) return;
  if (InputEnded()) {
    InputGone();
    return;
  }
  // InputAvailable looks at the stream's own buffer before the descriptor:
  // an interface often writes two lines at once.
  if (!InputAvailable()) return;
  if (!ReadLine(pollLine)) {
    InputGone();
    return;
  }
  RunPollLine(pollLine);
}

static void WaitForCommand() {
  SearchControl& sc = searchControl;
  sc.stop = STOP_NONE;
  waiting = true;
  while (sc.stop == STOP_NONE) {
    if (!ReadLine(pollLine)) {
      InputGone();
      if (sc.stop == STOP_NONE) sc.stop = STOP_ABORT;
      break;
    }
    RunPollLine(pollLine);
  }
  waiting = false;
}

void StartClockAfterPonder(int budget) {
  SearchControl& sc = searchControl;
  sc.ponder = 0;
  sc.waitForStop = 0;
  sc.startTime = GetMilliseconds();
  if (budget < INFINITE_TIME) budget = budget - sc.moveOverhead < 1 ? 1 : budget - sc.moveOverhead;
  sc.timeLimit = budget;
  if (waiting) sc.stop = STOP_MOVE;
}

void InstallSearchHooks() { searchHooks = {CheckInput, WaitForCommand}; }

void FlushPongs() {
  if (pendingLength == 0) return;
  pendingPongs[pendingLength] = '\0';
  pendingLength = 0;
  Out(pendingPongs);
}
