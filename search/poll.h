// The count of a node, and what a thread does every 1024 of them.
#pragma once
#include "search/worker.h"

// Every 1024 nodes of a thread: the main thread hands its counts on, tests
// the clock and the node limit, and has the commands waiting on input read;
// a helper hands its count on and tests the node limit.
void PollSearch(SearchWorker* w);

inline void CountNode(SearchWorker* w, bool quiescence) {
  if (quiescence)
    w->qnodes++;
  else
    w->nodes++;
  if (((w->nodes + w->qnodes) & 1023) == 0) PollSearch(w);
}
