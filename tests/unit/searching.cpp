/*
 * Runs the engine's search for tests and hands back a score and a best move. The depth and node
 * searches share one body, each passing 0 for the other's limit, and the score comes out through a
 * callback.
 */
#include "tests/unit/searching.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "search/search.h"
#include "search/style.h"

namespace {

// The score of the last iteration that ended inside its window.
bool KeepScore(const IterationInfo* info) {
  // context is the address of lastScore in QuietSearch, so the types must match.
  if (info->fail == ITERATION_EXACT) *(int*)info->context = info->score;
  return false;
}

int QuietSearch(Position* pos, int depth, int64_t nodes, Move* best) {
  // Stays 0 when no iteration ends exact.
  int lastScore = 0;
  const SearchEvents quiet = {&lastScore, nullptr, nullptr, KeepScore, nullptr, nullptr};
  SearchLimits limits = LimitsFor(MODE_BENCH, INFINITE_TIME);
  limits.depth = depth;
  limits.nodes = nodes;
  *best = RunSearch(pos, &limits, &quiet).best;
  return lastScore;
}

}  // namespace

void QuietInput() {
  static bool done = false;
  if (done) return;
  int fds[2];
  // A failure returns here with done still false, so a later call tries again.
  ASSERT_EQ(pipe(fds), 0);
  dup2(fds[0], 0);
  done = true;  // the write end stays open for the whole run
}

int SearchToDepth(Position* pos, int depth, Move* best) { return QuietSearch(pos, depth, 0, best); }

int SearchToNodes(Position* pos, int64_t nodes, Move* best) { return QuietSearch(pos, 0, nodes, best); }

Move FindMove(Position* pos, const char* coord) {
  Move m = MoveFromCoord(pos, coord);
  // Overwrites move list 1; a listed move can still be refused by MakeMove.
  GenerateAll(pos, 1);
  for (int i = 0; i < moveLists[1].moveCount; i++)
    if (moveLists[1].entries[i].move == m) return m;
  ADD_FAILURE() << "no move " << coord;
  return 0;
}

std::string Coord(Move m) {
  char text[MOVE_BUFFER];
  return MoveToCoord(m, text);
}
