#include "search/threads.h"

#include <cstring>
#include <new>
#include <thread>

#include "eval/modern/evaluate.h"

#include "eval/classic/pawns.h"
#include "search/classic/alphabeta.h"
#include "search/modern/modern.h"
#include "search/modern/record.h"
#include "search/search.h"
#include "search/thread.h"
#include "search/tt.h"
#include "shell/input.h"

namespace {

const int ASPIRATION = 50;
const int LAST_ITERATION = 63;

struct Helper {
  SearchThread* record;
  ModernThread* modern;
  std::thread thread;
};

Helper helpers[MAX_SEARCH_THREADS];
int helperRecords = 0;   // records allocated so far, kept for later searches
int runningHelpers = 0;  // helpers of the search in progress
int threadCount = 1;

// The program may end in the middle of a search (quit, the end of input):
// the helpers end first.
void AbortHelpers() {
  if (runningHelpers == 0) return;
  searchControl.stop = STOP_ABORT;
  StopHelpers();
}

// Records for n helpers; false when the memory ran out (the ones had stay).
bool EnsureRecords(int n) {
  while (helperRecords < n) {
    // Zero-filled: an empty evaluation cache, no pawn cache yet.
    SearchThread* t = new (std::nothrow) SearchThread();
    ModernThread* m = new (std::nothrow) ModernThread();
    if (!t || !m) {
      delete t;
      delete m;
      return false;
    }
    InitSearchThread(t, helperRecords + 1, m);
    helpers[helperRecords].record = t;
    helpers[helperRecords].modern = m;
    helperRecords++;
  }
  return true;
}

// A helper's own pawn cache: as large as the game's up to 4 MB, so that
// many threads under a large hash do not multiply its memory (pawn
// structures repeat so much that a small cache hits nearly as often).
const int32_t HELPER_PAWN_ENTRIES = 1 << 16;

bool SizePawns(SearchThread* t) {
  const int32_t want =
      pawnCache.entries < HELPER_PAWN_ENTRIES ? pawnCache.entries : HELPER_PAWN_ENTRIES;
  if (t->ownPawns.table && t->ownPawns.entries == want) return true;
  FreePawnCache(&t->ownPawns);
  return AllocPawnCache(&t->ownPawns, want);
}

// Iterative deepening on the helper's copy of the root until the main
// thread stops it. Odd helpers start a ply deeper, so that at any time the
// threads fill the table from two depths.
void HelperSearch(SearchThread* t, bool modern) {
  const SearchControl& sc = searchControl;
  Position* pos = &t->root;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  int depth = 1 + (t->id & 1);
  while (depth <= LAST_ITERATION) {
    t->iterDepth = depth;
    const int s = modern ? ModernIteration(t, pos, depth)
                         : SearchRoot(t, pos, alpha, beta, depth * ONE_PLY);
    if (sc.stop != STOP_NONE) break;
    if (!modern && (s <= alpha || s >= beta)) {
      // The same depth again with the full window.
      alpha = -INFINITE_SCORE;
      beta = INFINITE_SCORE;
      continue;
    }
    if (!modern) {
      alpha = s - ASPIRATION;
      beta = s + ASPIRATION;
    }
    depth++;
  }
  // The modern record counts for itself and hands over only at its polls.
  if (modern) {
    t->nodes = t->modern->nodes;
    t->qnodes = t->modern->qnodes;
  }
  PublishNodes(t);
}

}  // namespace

int MaxSearchThreads() {
  const int cores = (int)std::thread::hardware_concurrency();
  const int limit = cores > MIN_THREAD_LIMIT ? cores : MIN_THREAD_LIMIT;
  return limit < MAX_SEARCH_THREADS ? limit : MAX_SEARCH_THREADS;
}

void SetSearchThreads(int n) {
  const int most = MaxSearchThreads();
  threadCount = n < 1 ? 1 : n > most ? most : n;
}

int SearchThreads() { return threadCount; }

void StartHelpers(const SearchThread* main, bool modern, int count) {
  runningHelpers = 0;
  int n = count - 1;
  if (n <= 0) return;
  if (n > helperRecords) EnsureRecords(n);
  if (n > helperRecords) n = helperRecords;
  int ready = 0;
  while (ready < n && SizePawns(helpers[ready].record)) {
    SearchThread* t = helpers[ready].record;
    t->nodes = t->qnodes = 0;
    t->shared.store(0, std::memory_order_relaxed);
    t->pvLength[0] = 0;
    CopyPosition(&t->root, &main->root);
    ClearSearchTables(t);
    if (modern) ModernStartSearch(t);
    ready++;
  }
  // Set before any helper runs: they read it to sum the counts.
  runningHelpers = ready;
  SetQuitHook(AbortHelpers);
  for (int i = 0; i < ready; i++)
    helpers[i].thread = std::thread(HelperSearch, helpers[i].record, modern);
}

void StopHelpers() {
  if (runningHelpers == 0) return;
  SearchControl& sc = searchControl;
  // A search that ended by itself: stop raised for the helpers alone (and
  // none of them can raise it meanwhile), then put back.
  int32_t was = STOP_NONE;
  sc.stop.compare_exchange_strong(was, STOP_HELPERS);
  for (int i = 0; i < runningHelpers; i++) helpers[i].thread.join();
  // Their last counts are in; the main thread adds them up once more.
  sc.stop = was;
  PublishNodes(MainSearchThread());
  runningHelpers = 0;
}

int64_t HelperNodes() {
  int64_t sum = 0;
  for (int i = 0; i < runningHelpers; i++)
    sum += helpers[i].record->shared.load(std::memory_order_relaxed);
  return sum;
}

void HelperNodeTest() {
  const SearchControl& sc = searchControl;
  if (sc.nodeLimit <= 0 || (sc.mode != MODE_THINK && sc.mode != MODE_EPD)) return;
  const int64_t sum = MainSearchThread()->shared.load(std::memory_order_relaxed) + HelperNodes();
  if (sum < sc.nodeLimit) return;
  int32_t none = STOP_NONE;
  searchControl.stop.compare_exchange_strong(none, STOP_MOVE, std::memory_order_relaxed);
}

static void ClearThread(SearchThread* t) {
  ClearSearchTables(t);
  memset(t->evals.slots, 0, sizeof t->evals.slots);
  ClearPawnCache(t->evals.pawns);
  ModernThread* m = t->modern;
  memset(m->history, 0, sizeof m->history);
  memset(m->counters, 0, sizeof m->counters);
  memset(m->contHistory, 0, sizeof m->contHistory);
  memset(m->contWritten, 0, sizeof m->contWritten);
  if (m->meval) ClearModernEvalCache(m->meval);
}

void ClearAllSearchTables() {
  if (hashTable) memset((void*)hashTable, 0, sizeof(HashEntry) * (size_t)hashEntries);
  hashAge = 0;
  ClearThread(MainSearchThread());
  for (int i = 0; i < helperRecords; i++) ClearThread(helpers[i].record);
}
