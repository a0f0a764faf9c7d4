#include "search/poll.h"

#include "search/limits.h"
#include "search/pool.h"
#include "search/report.h"
#include "search/shared.h"
#include "search/timeman.h"

namespace {

// The main thread's share of the limits: the clock of a timed search, and
// the node count over all threads.
void TestLimits(const SearchLimits* limits) {
  const bool timed = limits->mode == MODE_THINK || limits->mode == MODE_EPD;
  if (timed && OutOfTime(&searchClock)) searchShared.stop = STOP_MOVE;
  if (limits->nodes > 0 && SearchedNodes() >= limits->nodes) searchShared.stop = STOP_MOVE;
}

}  // namespace

void PollSearch(SearchWorker* w) {
  PublishNodes(w);
  if (w->id != 0) {
    HelperNodeTest(w->limits);
    return;
  }
  // A stopped search still passes polls while it unwinds; the lines that
  // follow the stopping one belong to the command loop.
  if (searchShared.stop != STOP_NONE) return;
  TestLimits(w->limits);
  if (searchShared.stop != STOP_NONE) return;
  if (w->limits->mode != MODE_BENCH && w->events && w->events->poll) w->events->poll(w->limits->mode);
}
