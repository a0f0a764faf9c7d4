/*
 * Sets up per-thread search records and carries their node counts to the shared totals. The main
 * record is initialised on the first MainSearchThread call and reused afterwards. While searching,
 * a thread counts privately, and PollSearch publishes that count before it polls.
 */
#include "search/thread.h"

#include <cstring>
#include <new>

#include "eval/modern/evaluate.h"
#include "search/modern/record.h"
#include "search/search.h"
#include "search/threads.h"
#include "shell/require.h"

namespace {

SearchThread mainRecord;
ModernThread mainModern;
bool mainReady = false;

}  // namespace

void InitSearchThread(SearchThread* t, int id, ModernThread* modern) {
  t->id = id;
  t->iterDepth = 0;
  t->nodes = t->qnodes = 0;
  t->shared.store(0, std::memory_order_relaxed);
  // The lists point into t's own entries and modern points back at t, so an initialised record
  // must not move.
  for (int i = 0; i < MOVE_LISTS; i++) {
    t->lists[i].entries = t->entries[i];
    t->lists[i].moveCount = 0;
  }
  // Id 0 uses the global pawn cache, the others their own, so helpers do not write into it.
  t->evals.pawns = id == 0 ? &pawnCache : &t->ownPawns;
  t->modern = modern;
  modern->owner = t;
  modern->evals = &t->evals;
  // Half a megabyte: made once per record, never on a stack.
  if (!modern->meval) modern->meval = new (std::nothrow) ModernEvalCache();
  REQUIRE(modern->meval != nullptr);
  ClearModernEvalCache(modern->meval);
  ClearSearchTables(t);
}

SearchThread* MainSearchThread() {
  if (!mainReady) {
    InitSearchThread(&mainRecord, 0, &mainModern);
    mainReady = true;
  }
  return &mainRecord;
}

void ClearSearchTables(SearchThread* t) {
  memset(t->killers, 0, sizeof t->killers);
  memset(t->history, 0, sizeof t->history);
}

void ClearSearchTables() { ClearSearchTables(MainSearchThread()); }

void PublishNodes(SearchThread* t) {
  t->shared.store(t->nodes + t->qnodes, std::memory_order_relaxed);
  // Helpers stop here, leaving searchControl's totals to thread 0.
  if (t->id != 0) return;
  searchControl.nodes = t->nodes + HelperNodes();
  searchControl.qnodes = t->qnodes;
}

void PollSearch(SearchThread* t) {
  PublishNodes(t);
  if (t->id == 0)
    searchHooks.poll();
  else
    HelperNodeTest();
}
