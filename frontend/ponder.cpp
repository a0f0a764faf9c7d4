#include "frontend/ponder.h"

#include "board/position.h"
#include "frontend/command.h"
#include "frontend/commands.h"
#include "frontend/history.h"
#include "frontend/state.h"
#include "movegen/listed.h"
#include "movegen/movegen.h"
#include "search/control.h"
#include "search/search.h"
#include "shell/input.h"
#include "shell/match.h"

namespace {

// The position the ponder search thinks on: the game with the expected reply.
Position ponderPosition;
Move expected = 0;
bool hit = false;

// The reply the search that chose the engine's last move expects to it.
Move ReplyExpected() {
  const Position* pos = gamePosition;
  if (pos->undo_count == 0 || pos->last_move == 0) return 0;
  static Position before;
  CopyPosition(&before, pos);
  UnmakeMove(&before);
  return ExpectedReply(&before, pos->last_move);
}

// One ponder search; true when it ended with the engine's move played.
bool PonderOnce() {
  SearchControl& sc = searchControl;
  expected = ReplyExpected();
  if (expected == 0) return false;
  CopyPosition(&ponderPosition, gamePosition);
  MakeMove(&ponderPosition, expected);
  // A reply that mates or stalemates leaves nothing to think on.
  if (!HasLegalMove(&ponderPosition, 0)) return false;
  const int32_t budget = sc.timeLimit;
  hit = false;
  sc.ponder = 1;
  sc.ponderBudget = budget;
  sc.timeLimit = INFINITE_TIME;
  sc.waitForStop = 1;
  Think(&ponderPosition);
  const bool played = hit && sc.stop != STOP_ABORT;
  sc.ponder = 0;
  sc.waitForStop = 0;
  // The latest budget the clock gave, for the next move.
  sc.timeLimit = sc.ponderBudget;
  // The game took the expected reply at the hit; the engine's move follows.
  if (played) CopyPosition(gamePosition, &ponderPosition);
  return played;
}

}  // namespace

void PonderOnExpectedReply() {
  while (xboardMode && ponderOn && !forceMode && PonderOnce()) {
    TrimHistory(gamePosition);
    FlushPongs();
  }
}

bool PonderLine(const char* line) {
  SearchControl& sc = searchControl;
  if (!sc.ponder || !xboardMode) return false;
  if (MoveFromCoord(gamePosition, line) != 0 || LooksLikeMove(line)) {
    if (MoveFromCoord(gamePosition, line) == expected && EnterMove(line)) {
      // The expected reply: this search is the engine's think on its move.
      hit = true;
      sc.timeLimit = sc.ponderBudget;
      BudgetFromXboardClock();
      StartClockAfterPonder(sc.timeLimit);
    } else {
      // Any other move: the command loop plays it and thinks afresh.
      sc.stop = STOP_ABORT;
      UnreadLine(line);
    }
    return true;
  }
  // The clock for the engine's next move comes before the reply.
  if (MatchCommand(line, "time", 2)) {
    RunTime(line);
    sc.ponderBudget = sc.timeLimit;
    sc.timeLimit = INFINITE_TIME;
    return true;
  }
  if (MatchCommand(line, "otim", 4)) return true;
  // Not the engine's move to make: nothing to move now.
  if (MatchCommand(line, "?", 1)) {
    sc.stop = STOP_ABORT;
    return true;
  }
  if (MatchCommand(line, "easy", 4)) {
    ponderOn = false;
    sc.stop = STOP_ABORT;
    return true;
  }
  // Not thinking on its own move: a ping is answered at once.
  if (MatchCommand(line, "ping", 4)) {
    RunPing(line);
    return true;
  }
  return false;
}
