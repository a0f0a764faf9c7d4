// One search thread's record: everything its search writes, the shared
// table aside. What every style uses is here once (the root, the counts,
// the selective depth, the principal variation, the root lines and the move
// lists); each style's own part sits inside. Every search function takes
// its thread's worker; worker 0 is the main thread's, which owns the clock,
// the input, the report and the answer.
#pragma once
#include <atomic>

#include "board/position.h"
#include "movegen/movelist.h"
#include "search/classic/state.h"
#include "search/modern/state.h"

struct SearchEvents;
struct SearchLimits;

// Numbered 1 to ROOT_LINES; only 1 to ROOT_LINES - 1 are ever filled, so
// the last one always ends a scan.
const int ROOT_LINES = 128;
const int PV_SLOTS = MAX_PLY + 2;

// A root move's line and score in the last iteration, the source of the
// multi-line report.
struct RootLine {
  Move line[MAX_PLY + 2];
  int32_t length;  // 0: not filled in this iteration
  int32_t score;
};

struct SearchWorker {
  int32_t id;
  // The running search's: its limits, and for the main thread alone the
  // events it reports to (a helper's are null).
  const SearchLimits* limits;
  const SearchEvents* events;
  int32_t rootDepth;  // the iteration being searched, in plies
  int32_t selDepth;   // the deepest ply reached
  int64_t nodes, qnodes;
  // nodes + qnodes as last handed over, for the main thread's sum.
  std::atomic<int64_t> shared;
  Move pv[MAX_PLY + 1][PV_SLOTS];
  int32_t pvLength[MAX_PLY + 1];
  RootLine rootLines[ROOT_LINES + 1];
  MoveList lists[MOVE_LISTS];
  MoveEntry entries[MOVE_LISTS][MOVE_LIST_CAPACITY];
  ClassicState classic;
  ModernState modern;
  Position root;
};

// A zero-filled record's id and lists.
void InitWorker(SearchWorker* w, int id);
// Row ply becomes m followed by row ply + 1.
inline void UpdatePv(SearchWorker* w, int ply, Move m) {
  const int n = w->pvLength[ply + 1];
  w->pv[ply][0] = m;
  for (int i = 0; i < n; i++) w->pv[ply][i + 1] = w->pv[ply + 1][i];
  w->pvLength[ply] = n + 1;
}
// Every root line empty, for a new iteration.
void ClearRootLines(SearchWorker* w);
// Root line number, the number-th legal root move searched: m, the line
// below it (row 1) and its score.
void RecordRootLine(SearchWorker* w, int number, Move m, int score);
// The root is about to search m, its number-th legal move (UCI's currmove).
void AnnounceRootMove(const SearchWorker* w, Move m, int number);
