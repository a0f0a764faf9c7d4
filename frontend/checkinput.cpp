#include "frontend/checkinput.h"

#include <cstring>

#include "board/position.h"
#include "frontend/display.h"
#include "frontend/edits.h"
#include "frontend/moves.h"
#include "frontend/options.h"
#include "frontend/state.h"
#include "frontend/xboard.h"
#include "search/limits.h"
#include "search/shared.h"
#include "search/timeman.h"
#include "shell/input.h"
#include "shell/match.h"
#include "shell/output.h"

namespace {

// Static: a line may be a megabyte long.
char pollLine[LINE_BUFFER];

// Pongs asked for while the engine thinks on its move; they go out after it.
const int PONG_ROOM = 4096;
char pendingPongs[PONG_ROOM];
int pendingLength = 0;

void StopAbort(const char*) { searchShared.stop = STOP_ABORT; }
// "stop" and "?" also answer a search that waits for them.
void StopMove(const char*) {
  searchShared.stop = STOP_MOVE;
  ponder.answerWaits = false;
}
void Quit(const char*) { QuitEngine(); }

// True while a search that ended by itself waits for the word to answer.
bool waiting = false;

// The clock starts for the move the search now thinks on: budget from now
// on, less the interface's lag. A search that ended meanwhile answers.
void StartClockAfterPonder(int32_t budget) {
  ponder.pondering = false;
  ponder.answerWaits = false;
  if (budget < INFINITE_TIME) budget = budget - moveOverhead < 1 ? 1 : budget - moveOverhead;
  StartClock(&searchClock, budget, budgetUse);
  if (waiting) searchShared.stop = STOP_MOVE;
}

// UCI's predicted move was played: the search goes on with the clock it was
// given, counted from now.
void PonderHit(const char*) {
  if (ponder.pondering) StartClockAfterPonder(ponder.budget);
}
void ReadyOk(const char*) { Out("readyok\n"); }
void ShowBoard(const char*) { PrintBoard(gamePosition); }

// "new" and "result" end an analysis or a test run and then do what they
// do when idle: the next game starts from the initial position.
void NewGame(const char*) {
  searchShared.stop = STOP_ABORT;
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

// xboard's "cores" during a search holds from its end, as Threads does.
void DeferCores(const char* line) { RunAfterSearch(line, RunCores); }

// The analysed position follows the board: a change restarts the analysis.
void Restart() { searchShared.stop = STOP_RESTART; }
void AnalyzeUndo(const char* line) {
  RunUndo(line);
  Restart();
}
void AnalyzeRemove(const char* line) {
  RunRemove(line);
  Restart();
}
void AnalyzeSetboard(const char* line) {
  RunSetboard(line);
  Restart();
}

// A line read during an xboard ponder search; true when it was dealt with here.
bool PonderLine(const char* line) {
  if (!ponder.pondering || !xboardMode) return false;
  if (MoveFromCoord(gamePosition, line) != 0 || LooksLikeMove(line)) {
    if (MoveFromCoord(gamePosition, line) == ponder.expected && EnterMove(line)) {
      // The expected reply: this search is the engine's think on its move.
      ponder.hit = true;
      moveBudget = ponder.budget;
      BudgetFromXboardClock();
      StartClockAfterPonder(moveBudget);
    } else {
      // Any other move: the command loop plays it and thinks afresh.
      searchShared.stop = STOP_ABORT;
      UnreadLine(line);
    }
    return true;
  }
  // The clock for the engine's next move comes before the reply.
  if (MatchCommand(line, "time", 2)) {
    RunTime(line);
    ponder.budget = moveBudget;
    moveBudget = INFINITE_TIME;
    return true;
  }
  if (MatchCommand(line, "otim", 4)) return true;
  // Not the engine's move to make: nothing to move now.
  if (MatchCommand(line, "?", 1) || MatchCommand(line, "stop", 4)) {
    searchShared.stop = STOP_ABORT;
    return true;
  }
  if (MatchCommand(line, "easy", 4)) {
    ponderOn = false;
    searchShared.stop = STOP_ABORT;
    return true;
  }
  // Not thinking on its own move: a ping is answered at once.
  if (MatchCommand(line, "ping", 4)) {
    RunPing(line);
    return true;
  }
  return false;
}

const CommandRow ANALYZE_ROWS[] = {
  {"board", 1, ShowBoard},   {"quit", 1, Quit},        {"isready", 7, ReadyOk},
  {"exit", 2, StopAbort},    {"stop", 2, StopAbort},   {"new", 3, NewGame},
  {"setoption", 8, RunSetoptionSearching}, {"result", 6, NewGame}, {"ping", 4, RunPing},
  {"option", 6, RunOptionSearching},
  {"undo", 1, AnalyzeUndo},  {"remove", 3, AnalyzeRemove}, {"setboard", 8, AnalyzeSetboard},
  {"hard", 4, RunHard},      {"easy", 4, RunEasy},     {"cores", 5, DeferCores},
};
const CommandRow THINK_ROWS[] = {
  {"quit", 1, Quit},         {"isready", 7, ReadyOk},  {"?", 1, StopMove},
  {"stop", 4, StopMove},     {"setoption", 8, RunSetoptionSearching}, {"ping", 4, DeferPing},
  {"ponderhit", 9, PonderHit},
  {"option", 6, RunOptionSearching},
  {"hard", 4, RunHard},      {"easy", 4, RunEasy},     {"cores", 5, DeferCores},
};
const CommandRow EPD_ROWS[] = {
  {"board", 1, ShowBoard},   {"quit", 1, Quit},        {"exit", 2, StopAbort},
  {"new", 3, NewGame},       {"ping", 4, RunPing},
};

// No more lines will come: a search ends as on "stop" (an analysis has
// nothing to answer); an EPD run goes on to the end of its file.
void InputGone(int mode) {
  if (mode == MODE_THINK && ponder.pondering && xboardMode) {
    // An xboard ponder search has no move of the engine's to give.
    searchShared.stop = STOP_ABORT;
  } else if (mode == MODE_THINK) {
    searchShared.stop = STOP_MOVE;
    ponder.answerWaits = false;
  } else if (mode == MODE_ANALYZE) {
    searchShared.stop = STOP_ABORT;
  }
}

void RunPollLine(int mode, const char* line) {
  if (mode == MODE_THINK && PonderLine(line)) return;
  // A move played during an analysis moves the analysed position on.
  if (mode == MODE_ANALYZE && LooksLikeMove(line)) {
    if (EnterMove(line))
      Restart();
    else
      RefuseMove(line);
    return;
  }
  const CommandRow* row = mode == MODE_ANALYZE ? FindRow(ANALYZE_ROWS, line)
                          : mode == MODE_EPD   ? FindRow(EPD_ROWS, line)
                                               : FindRow(THINK_ROWS, line);
  if (row) {
    row->run(line);
    return;
  }
  // The engine must not move on a board the interface has taken back: the
  // search ends without a move, and the command loop then carries the line
  // out as it would between moves.
  if (mode == MODE_THINK && EditsTheGame(line)) {
    searchShared.stop = STOP_ABORT;
    UnreadLine(line);
    return;
  }
  // Lines the EPD runner does not handle wait for the command loop; during
  // a search they mean nothing and are dropped.
  if (mode == MODE_EPD) KeepLine(line);
}

}  // namespace

void CheckInput(int mode) {
  if (InputEnded()) {
    InputGone(mode);
    return;
  }
  // InputAvailable looks at the stream's own buffer before the descriptor:
  // an interface often writes two lines at once.
  if (!InputAvailable()) return;
  if (!ReadLine(pollLine)) {
    InputGone(mode);
    return;
  }
  RunPollLine(mode, pollLine);
}

void WaitForCommand(int mode) {
  searchShared.stop = STOP_NONE;
  waiting = true;
  while (searchShared.stop == STOP_NONE) {
    if (!ReadLine(pollLine)) {
      InputGone(mode);
      if (searchShared.stop == STOP_NONE) searchShared.stop = STOP_ABORT;
      break;
    }
    RunPollLine(mode, pollLine);
  }
  waiting = false;
}

void FlushPongs() {
  if (pendingLength == 0) return;
  pendingPongs[pendingLength] = '\0';
  pendingLength = 0;
  Out(pendingPongs);
}
