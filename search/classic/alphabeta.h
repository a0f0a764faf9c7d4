// The classic search below the root: full-width alpha-beta, and the capture
// search at the horizon.
#pragma once
#include "board/types.h"
#include "search/score.h"
#include "search/worker.h"

struct Position;

int AlphaBeta(SearchWorker* w, Position* pos, int alpha, int beta, int depth, int ply,
              bool afterNull);
// The same for a caller that has already tested whether the side to move is
// in check: a parent's test of the check its move gives is the child's own.
int AlphaBetaKnowingCheck(SearchWorker* w, Position* pos, int alpha, int beta, int depth, int ply,
                          bool afterNull, bool inCheck);
int Quiesce(SearchWorker* w, Position* pos, int alpha, int beta, int ply);

// Shared by the root and the inner nodes.
int ExtensionFor(Move m, bool givesCheck, int flags, int lastTo, int lastCaptured);
// The one late-move reduction: a ply off a late quiet move with a poor
// history, when it is not extended and neither side is in check. Which moves
// count as late is the caller's (the root reduces from its third legal move,
// the inner nodes from their fourth).
int ReductionFor(const SearchWorker* w, Move m, int extension, bool inCheck, bool givesCheck,
                 bool late);
// A move that scored s > alpha at a node of remaining depth at ply: it
// becomes the best move and its line the node's, alpha rises to s, and the
// history learns of a move that takes nothing. Returns true on a cutoff
// (s >= beta), after the killer has learnt of a quiet move; *bound is then
// HASH_BETA, otherwise HASH_EXACT.
bool RaiseAlpha(SearchWorker* w, Move m, int s, int depth, int ply, int beta, int* alpha, Move* best,
                int* bound);
