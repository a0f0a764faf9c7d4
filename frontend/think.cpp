#include "frontend/think.h"

#include "board/position.h"
#include "frontend/checkinput.h"
#include "frontend/report.h"
#include "frontend/state.h"
#include "movegen/movegen.h"
#include "search/search.h"

const SearchEvents ENGINE_EVENTS = {nullptr, ReportStart, ReportRootMove, ReportIteration,
                                    ReportStopped, CheckInput};

bool Think(Position* pos, const SearchLimits* limits) {
  // Mated or stalemated: nothing to search.
  const bool noMove = !HasLegalMove(pos, 0);
  Move best = 0;
  if (noMove) {
    searchShared.stop = STOP_NONE;
  } else {
    SearchLimits lagged = *limits;
    if (lagged.budget < INFINITE_TIME)
      lagged.budget = lagged.budget - moveOverhead < 1 ? 1 : lagged.budget - moveOverhead;
    best = RunSearch(pos, &lagged, &ENGINE_EVENTS).best;
  }
  // "go infinite" answers only when asked, also after ending by itself.
  if (searchShared.stop != STOP_ABORT && ponder.answerWaits) WaitForCommand(MODE_THINK);
  if (searchShared.stop == STOP_ABORT) return false;
  if (best == 0) {
    // A UCI interface waits for an answer even without a move.
    if (noMove)
      AnnounceNoMove(pos);
    else if (uciMode)
      AnnounceNullMove();
    return false;
  }
  AnnounceMove(best, uciMode ? ExpectedReply(pos, best) : 0);
  MakeMove(pos, best);
  return true;
}

void Analyze(Position* pos) {
  const SearchLimits limits = LimitsFor(MODE_ANALYZE, INFINITE_TIME);
  for (;;) {
    if (HasLegalMove(pos, 0)) {
      RunSearch(pos, &limits, &ENGINE_EVENTS);
    } else {
      // Mate or stalemate on the board: shown, not searched.
      searchShared.stop = STOP_NONE;
      ReportStart(pos);
    }
    if (searchShared.stop == STOP_NONE) WaitForCommand(MODE_ANALYZE);
    if (searchShared.stop != STOP_RESTART) return;
  }
}
