// The search below the root: full-width alpha-beta with its principal
// variation table, and the capture search at the horizon.
#pragma once
#include "board/types.h"
#include "search/search.h"

struct Position;

const int MATE = 32767;
// Scores beyond this are mates: room for every ply the search reaches, and
// as many again for a mate the table grafts on from a deeper node.
const int MATE_BOUND = MATE - 2 * MAX_PLY;
static_assert(MATE_BOUND == HASH_MATE_BOUND, "the table and the search agree on mates");
const int INFINITE_SCORE = 50000;
// Depths are counted in sixteenths of a ply.
const int ONE_PLY = 16;
const int PV_SLOTS = MAX_PLY + 2;

extern Move pv[MAX_PLY + 1][PV_SLOTS];
extern int32_t pvLength[MAX_PLY + 1];

int AlphaBeta(Position* pos, int alpha, int beta, int depth, int ply, bool afterNull);
// The same for a caller that has already tested whether the side to move is
// in check: a parent's test of the check its move gives is the child's own.
int AlphaBetaKnowingCheck(Position* pos, int alpha, int beta, int depth, int ply, bool afterNull,
                          bool inCheck);
int Quiesce(Position* pos, int alpha, int beta, int ply);

// Shared by the root and the inner nodes.
int ExtensionFor(Move m, bool givesCheck, int flags, int lastTo, int lastCaptured);
// The one late-move reduction: a ply off a late quiet move with a poor
// history, when it is not extended and neither side is in check. Which moves
// count as late is the caller's (the root reduces from its third legal move,
// the inner nodes from their fourth).
int ReductionFor(Move m, int extension, bool inCheck, bool givesCheck, bool late);
// A move that scored s > alpha at a node of remaining depth at ply: it
// becomes the best move and its line the node's, alpha rises to s, and the
// history learns of a move that takes nothing. Returns true on a cutoff
// (s >= beta), after the killer has learnt of a quiet move; *bound is then
// HASH_BETA, otherwise HASH_EXACT.
bool RaiseAlpha(Move m, int s, int depth, int ply, int beta, int* alpha, Move* best, int* bound);
// Counts a node and polls the input every 1024 nodes.
inline void CountNode(bool quiescence) {
  SearchControl& sc = searchControl;
  if (quiescence)
    sc.qnodes++;
  else
    sc.nodes++;
  if (((sc.nodes + sc.qnodes) & 1023) == 0) searchHooks.poll();
}
// Row ply becomes m followed by row ply + 1.
void UpdatePv(int ply, Move m);
