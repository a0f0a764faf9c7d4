#include "search/poll.h"

#include "search/control.h"
#include "search/pool.h"

void PollSearch(SearchWorker* w) {
  PublishNodes(w);
  if (w->id == 0)
    searchHooks.poll();
  else
    HelperNodeTest();
}
