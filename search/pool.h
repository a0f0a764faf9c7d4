// The search threads of the shared-table ("lazy") parallel search: a worker
// record for each, and a helper thread for each but the main one, both
// kept from search to search. Helpers search the same root as the main
// thread, some of them a ply deeper, and share only the main table with
// it; the main thread keeps the clock, the input, the report and the
// answer, and node counts are the sum over all.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct SearchLimits;
struct SearchStyle;
struct SearchWorker;

// No more records than this, whatever the machine.
const int MAX_SEARCH_THREADS = 1024;
// At least this many are always allowed.
const int MIN_THREAD_LIMIT = 64;

struct ThreadPool {
  // workers[0] is the main thread's; the others are made when a search
  // first wants them, each with its thread, helpers[i] for workers[i],
  // which waits between searches and ends with the program.
  SearchWorker* workers[MAX_SEARCH_THREADS];
  std::thread helpers[MAX_SEARCH_THREADS];
  int32_t made;     // workers made so far, the main one included
  int32_t running;  // helpers of the search in progress: workers 1 to running
  int32_t size;     // threads for the next searches, the main one included
  // Nodes of the running (or last) search over every thread, as the main
  // thread last added them up.
  int64_t nodes;
  // The hand-over, under lock: a search starts for the helpers taking part
  // when generation moves on (wake), in style, and ends for the main thread
  // when none is busy (done); quit ends the threads.
  std::mutex lock;
  std::condition_variable wake, done;
  uint32_t generation;
  int32_t busy;
  bool quit;
  const SearchStyle* style;
};

extern ThreadPool threadPool;

// The main thread's worker.
SearchWorker* MainWorker();
// The most threads a search may use here: the machine's cores, at least
// MIN_THREAD_LIMIT, at most MAX_SEARCH_THREADS.
int MaxSearchThreads();
// Threads for the next searches, main thread included; held to
// 1..MaxSearchThreads(). A search in progress keeps the count it started with.
void SetSearchThreads(int n);
int SearchThreads();
// Starts count - 1 helpers on the main thread's root, in the style and
// within the limits of its search. Fewer when their records cannot be had.
void StartHelpers(const SearchStyle* style, const SearchLimits* limits, int count);
// Ends the helpers' part of the running search (stop is raised for them if
// the main thread's search ended by itself, and put back after) and waits
// until each is idle again.
void StopHelpers();
// Hands the worker's count on to its shared count; the main thread's adds
// every helper's to it for the search's total.
void PublishNodes(SearchWorker* w);
// The search's total as last added up.
inline int64_t SearchedNodes() { return threadPool.nodes; }
// nodes + qnodes of the running search's helpers, as last handed over.
int64_t HelperNodes();
// A helper's share of the limits: the node limit, on the sum over all
// threads, so that it holds however the threads are scheduled. Raises stop
// (STOP_MOVE) only when nothing else has.
void HelperNodeTest(const SearchLimits* limits);
// Forgets everything searches learnt: the main table, and every worker's
// killers, histories, evaluation and pawn caches (UCI's Clear Hash).
void ClearAllSearchTables();
