// The search below the root: full-width alpha-beta with its principal
// variation table, and the capture search at the horizon.
#pragma once
#include "board/types.h"
#include "search/score.h"
#include "search/search.h"
#include "search/thread.h"

struct Position;


int AlphaBeta(SearchThread* t, Position* pos, int alpha, int beta, int depth, int ply,
              bool afterNull);
// The same for a caller that has already tested whether the side to move is
// in check: a parent's test of the check its move gives is the child's own.
int AlphaBetaKnowingCheck(SearchThread* t, Position* pos, int alpha, int beta, int depth, int ply,
                          bool afterNull, bool inCheck);
int Quiesce(SearchThread* t, Position* pos, int alpha, int beta, int ply);

// Shared by the root and the inner nodes.
int ExtensionFor(Move m, bool givesCheck, int flags, int lastTo, int lastCaptured);
// The one late-move reduction: a ply off a late quiet move with a poor
// history, when it is not extended and neither side is in check. Which moves
// count as late is the caller's (the root reduces from its third legal move,
// the inner nodes from their fourth).
int ReductionFor(const SearchThread* t, Move m, int extension, bool inCheck, bool givesCheck,
                 bool late);
// A move that scored s > alpha at a node of remaining depth at ply: it
// becomes the best move and its line the node's, alpha rises to s, and the
// history learns of a move that takes nothing. Returns true on a cutoff
// (s >= beta), after the killer has learnt of a quiet move; *bound is then
// HASH_BETA, otherwise HASH_EXACT.
bool RaiseAlpha(SearchThread* t, Move m, int s, int depth, int ply, int beta, int* alpha, Move* best,
                int* bound);
// Counts a node on the thread; every 1024 nodes PollSearch.
inline void CountNode(SearchThread* t, bool quiescence) {
  if (quiescence)
    t->qnodes++;
  else
    t->nodes++;
  if (((t->nodes + t->qnodes) & 1023) == 0) PollSearch(t);
}
// Row ply becomes m followed by row ply + 1.
void UpdatePv(SearchThread* t, int ply, Move m);
