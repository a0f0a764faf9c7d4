// The helper threads of the shared-table ("lazy") parallel search: they
// search the same root as the main thread, some of them a ply deeper, and
// share only the main table with it. The main thread keeps the clock, the
// input, the report and the answer; node counts are the sum over all.
#pragma once
#include <cstdint>

struct SearchThread;

// No more records than this, whatever the machine.
const int MAX_SEARCH_THREADS = 1024;
// At least this many are always allowed.
const int MIN_THREAD_LIMIT = 64;

// The most threads a search may use here: the machine's cores, at least
// MIN_THREAD_LIMIT, at most MAX_SEARCH_THREADS.
int MaxSearchThreads();
// Threads for the next searches, main thread included; held to
// 1..MaxSearchThreads(). A search in progress keeps the count it started with.
void SetSearchThreads(int n);
int SearchThreads();
// Starts count - 1 helpers on the main thread's root (a bench search uses
// one thread whatever the setting). Fewer when their records cannot be had.
void StartHelpers(const SearchThread* main, bool modern, int count);
// Ends the helpers of the running search (stop is raised for them if the
// main thread's search ended by itself, and put back after) and waits.
void StopHelpers();
// nodes + qnodes of the running search's helpers, as last handed over.
int64_t HelperNodes();
// A helper's share of the clock test: the node limit of a timed search, on
// the sum over all threads, so that the limit holds however the threads
// are scheduled. Raises stop (STOP_MOVE) only when nothing else has.
void HelperNodeTest();
// Forgets everything searches learnt: the main table, and every thread's
// killers, histories, evaluation and pawn caches (UCI's Clear Hash).
void ClearAllSearchTables();
