// What one search thread writes, the shared main table aside: its copy of the
// root, move lists, principal variations, killers, history, root lines,
// evaluation and pawn caches and node counts. Every search function takes
// its thread's record; thread 0 is the main thread, which owns the clock,
// the input, the report and the answer.
#pragma once
#include <atomic>

#include "board/position.h"
#include "movegen/movelist.h"
#include "eval/classic/evalcache.h"
#include "search/root.h"

struct ModernThread;

const int PV_SLOTS = MAX_PLY + 2;

struct SearchThread {
  int32_t id;
  int32_t iterDepth;  // the iteration being searched, in plies
  int32_t selDepth;   // the deepest ply the classic search has reached
  int64_t nodes, qnodes;
  // nodes + qnodes as a helper last handed them over, for the main thread's sum.
  std::atomic<int64_t> shared;
  Move pv[MAX_PLY + 1][PV_SLOTS];
  int32_t pvLength[MAX_PLY + 1];
  Move killers[MAX_PLY];
  int32_t history[14][64];
  // Numbered 1 to ROOT_LINES; only 1 to ROOT_LINES - 1 are ever filled, so
  // the last one always ends a scan.
  RootLine rootLines[ROOT_LINES + 1];
  MoveList lists[MOVE_LISTS];
  MoveEntry entries[MOVE_LISTS][MOVE_LIST_CAPACITY];
  EvalCache evals;
  PawnCache ownPawns;  // a helper's; the main thread evaluates with the game's
  ModernThread* modern;
  Position root;
};

// A record ready for a search: its lists, its caches and its modern record.
void InitSearchThread(SearchThread* t, int id, ModernThread* modern);
// The main thread's record.
SearchThread* MainSearchThread();
// Zeroes the thread's killers and history (start of every search).
void ClearSearchTables(SearchThread* t);
// Hands the thread's counts on: a helper's to its shared count, the main
// thread's with every helper's to searchControl.
void PublishNodes(SearchThread* t);
// Every 1024 nodes of a thread: the main thread publishes and polls the
// input (the clock test with it); a helper only publishes.
void PollSearch(SearchThread* t);
