#include "search/pool.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "search/limits.h"
#include "search/shared.h"
#include "search/style.h"
#include "search/tt.h"
#include "search/worker.h"
#include "shell/input.h"

namespace {

// Static: over three megabytes, and there is always a main thread.
SearchWorker mainWorker;
bool mainReady = false;

// Iterative deepening on the helper's copy of the root until the main
// thread stops it. Odd helpers start a ply deeper, so that at any time the
// threads fill the table from two depths.
void HelperSearch(SearchWorker* w, const SearchStyle* style) {
  int depth = 1 + (w->id & 1);
  while (depth <= LAST_ITERATION) {
    w->rootDepth = depth;
    const Iteration it = style->iterate(w, depth);
    if (searchShared.stop != STOP_NONE) break;
    if (it.fail == ITERATION_EXACT) depth++;
  }
  PublishNodes(w);
}

// A helper thread's life: a search each time one starts that it takes part
// in, from the first after seen until the program ends. Its worker is the
// main thread's to prepare between searches; the lock orders the two.
void HelperLoop(SearchWorker* w, uint32_t seen) {
  ThreadPool& p = threadPool;
  std::unique_lock<std::mutex> hold(p.lock);
  for (;;) {
    p.wake.wait(hold, [&] { return p.quit || (p.generation != seen && w->id <= p.running); });
    if (p.quit) return;
    seen = p.generation;
    const SearchStyle* style = p.style;
    hold.unlock();
    HelperSearch(w, style);
    hold.lock();
    if (--p.busy == 0) p.done.notify_one();
  }
}

// The program ends, also in the middle of a search (quit, the end of
// input): the helpers end their search and their threads first.
void EndThreads() {
  ThreadPool& p = threadPool;
  if (p.running > 0) {
    searchShared.stop = STOP_ABORT;
    StopHelpers();
  }
  {
    std::lock_guard<std::mutex> hold(p.lock);
    p.quit = true;
  }
  p.wake.notify_all();
  for (int i = 1; i < p.made; i++)
    if (p.helpers[i].joinable()) p.helpers[i].join();
}

// Records and threads for n helpers; false when the memory ran out (the
// ones had stay).
bool MakeWorkers(int n) {
  ThreadPool& p = threadPool;
  while (p.made < n + 1) {
    // Zero-filled: as new in every style.
    SearchWorker* w = new (std::nothrow) SearchWorker();
    if (!w) return false;
    InitWorker(w, p.made);
    p.workers[p.made] = w;
    // However the program ends, the threads end before the pool does.
    if (p.made == 1) {
      SetQuitHook(EndThreads);
      atexit(EndThreads);
    }
    // From the search about to start on: the thread may first run after it has.
    p.helpers[p.made] = std::thread(HelperLoop, w, p.generation);
    p.made++;
  }
  return true;
}

}  // namespace

ThreadPool threadPool = {{&mainWorker}, {}, 1, 0, 1, 0, {}, {}, {}, 0, 0, false, nullptr};

SearchWorker* MainWorker() {
  // Made ready once, before the first search or the first look at it.
  if (!mainReady) {
    InitWorker(&mainWorker, 0);
    mainReady = true;
  }
  return &mainWorker;
}

int MaxSearchThreads() {
  const int cores = (int)std::thread::hardware_concurrency();
  const int limit = cores > MIN_THREAD_LIMIT ? cores : MIN_THREAD_LIMIT;
  return limit < MAX_SEARCH_THREADS ? limit : MAX_SEARCH_THREADS;
}

void SetSearchThreads(int n) {
  const int most = MaxSearchThreads();
  threadPool.size = n < 1 ? 1 : n > most ? most : n;
}

int SearchThreads() { return threadPool.size; }

void StartHelpers(const SearchStyle* style, const SearchLimits* limits, int count) {
  ThreadPool& p = threadPool;
  const SearchWorker* main = MainWorker();
  int n = count - 1;
  if (n <= 0) return;
  if (n >= p.made) MakeWorkers(n);
  if (n >= p.made) n = p.made - 1;
  int ready = 0;
  while (ready < n) {
    SearchWorker* w = p.workers[ready + 1];
    w->nodes = w->qnodes = 0;
    w->shared.store(0, std::memory_order_relaxed);
    w->pvLength[0] = 0;
    w->limits = limits;
    w->events = nullptr;
    CopyPosition(&w->root, &main->root);
    if (!style->start(w)) break;
    ready++;
  }
  if (ready == 0) return;
  {
    std::lock_guard<std::mutex> hold(p.lock);
    p.running = ready;
    p.busy = ready;
    p.style = style;
    p.generation++;
  }
  p.wake.notify_all();
}

void StopHelpers() {
  ThreadPool& p = threadPool;
  if (p.running == 0) return;
  // A search that ended by itself: stop raised for the helpers alone (and
  // none of them can raise it meanwhile), then put back.
  int32_t was = STOP_NONE;
  searchShared.stop.compare_exchange_strong(was, STOP_HELPERS);
  {
    std::unique_lock<std::mutex> hold(p.lock);
    p.done.wait(hold, [&] { return p.busy == 0; });
    // Their last counts are in; the main thread adds them up once more.
    PublishNodes(MainWorker());
    p.running = 0;
  }
  searchShared.stop = was;
}

void PublishNodes(SearchWorker* w) {
  w->shared.store(w->nodes + w->qnodes, std::memory_order_relaxed);
  if (w->id == 0) threadPool.nodes = w->nodes + w->qnodes + HelperNodes();
}

int64_t HelperNodes() {
  const ThreadPool& p = threadPool;
  int64_t sum = 0;
  for (int i = 1; i <= p.running; i++) sum += p.workers[i]->shared.load(std::memory_order_relaxed);
  return sum;
}

void HelperNodeTest(const SearchLimits* limits) {
  if (limits->nodes <= 0) return;
  const int64_t sum = MainWorker()->shared.load(std::memory_order_relaxed) + HelperNodes();
  if (sum < limits->nodes) return;
  int32_t none = STOP_NONE;
  searchShared.stop.compare_exchange_strong(none, STOP_MOVE, std::memory_order_relaxed);
}

void ClearAllSearchTables() {
  if (hashTable) memset((void*)hashTable, 0, sizeof(HashEntry) * (size_t)hashEntries);
  hashAge = 0;
  MainWorker();
  for (int i = 0; i < threadPool.made; i++)
    for (const SearchStyle& style : STYLES) style.clear(threadPool.workers[i]);
}
