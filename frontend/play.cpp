#include "frontend/play.h"

#include "board/position.h"
#include "frontend/checkinput.h"
#include "frontend/history.h"
#include "frontend/options.h"
#include "frontend/state.h"
#include "frontend/think.h"
#include "frontend/xboard.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

// The reply the search that chose the engine's last move expects to it.
Move ReplyExpected() {
  const Position* pos = gamePosition;
  if (pos->undo_count == 0 || pos->last_move == 0) return 0;
  Position before;
  CopyPosition(&before, pos);
  UnmakeMove(&before);
  return ExpectedReply(&before, pos->last_move);
}

// One ponder search within the limits of the engine's move but without a
// clock until the expected reply comes; true when it ended with the
// engine's move played.
bool PonderOnce(const SearchLimits* limits) {
  ponder.expected = ReplyExpected();
  if (ponder.expected == 0) return false;
  // The position the ponder search thinks on: the game with the expected reply.
  Position ponderPosition;
  CopyPosition(&ponderPosition, gamePosition);
  MakeMove(&ponderPosition, ponder.expected);
  // A reply that mates or stalemates leaves nothing to think on.
  if (!HasLegalMove(&ponderPosition, 0)) return false;
  ponder.hit = false;
  ponder.pondering = true;
  ponder.budget = moveBudget;
  ponder.answerWaits = true;
  moveBudget = INFINITE_TIME;
  SearchLimits unclocked = *limits;
  unclocked.budget = INFINITE_TIME;
  const bool played = Think(&ponderPosition, &unclocked) && ponder.hit;
  ponder.pondering = false;
  ponder.answerWaits = false;
  // The latest budget the clock gave, for the next move.
  moveBudget = ponder.budget;
  // The game took the expected reply at the hit; the engine's move follows.
  if (played) CopyPosition(gamePosition, &ponderPosition);
  return played;
}

// After the engine's move: ponders while pondering is on, the game is its
// own and a reply is expected; plays on after each hit. The settings kept
// during the think hold from the ponder search on.
void PonderOnExpectedReply(const SearchLimits* limits) {
  for (;;) {
    RunDeferredOptions();
    if (!xboardMode || !ponderOn || forceMode || !PonderOnce(limits)) return;
    TrimHistory(gamePosition);
    FlushPongs();
  }
}

}  // namespace

void PlayEngineMove(SearchLimits* limits) {
  BudgetFromXboardClock();
  limits->budget = moveBudget;
  limits->timeUse = budgetUse;
  const bool played = Think(gamePosition, limits);
  TrimHistory(gamePosition);
  FlushPongs();
  // A think that a command ended has no move to ponder after; the command
  // runs next.
  if (played) PonderOnExpectedReply(limits);
}
