// The modern search below the root: the full-width node and the capture
// search, both on one thread's record.
#pragma once
#include "search/modern/see.h"
#include "search/worker.h"

struct Position;

// depth in plies; ss the node's stack entry, whose inCheck the caller has
// set. pvNode when the window is open.
int ModernSearch(SearchWorker* w, Position* pos, ModernStack* ss, int alpha, int beta, int depth,
                 bool pvNode, bool cutNode);
// One pass over the root moves inside the window; several lines wanted:
// every move gets the open window, so that each score is exact.
int SearchModernRoot(SearchWorker* w, Position* pos, int alpha, int beta, int depth);
int ModernQuiesce(SearchWorker* w, Position* pos, ModernStack* ss, int alpha, int beta, bool pvNode);
// Reduction of a late move, in plies, before adjustments.
int LateMoveReduction(int depth, int moveNumber);
// Captures and promotions among themselves: victim first, then the cheaper
// attacker.
inline int CaptureOrder(Move m) {
  return SEE_VALUE[MoveCaptured(m)] * 8 + SEE_VALUE[MovePromotion(m)] - MovePiece(m);
}
// Orders the list of a node: table move, good captures, killers, the
// countermove, quiet moves by history, losing captures.
void ScoreModernMoves(const SearchWorker* w, const Position* pos, const ModernStack* ss,
                      MoveList* list, Move ttMove);
// The best-valued entry from i on, moved to i: the same choice and the same
// order of the rest as SelectNext.
Move SelectModernMove(MoveList* list, int i);
// The history a quiet move m has at this node.
int QuietHistory(const SearchWorker* w, const Position* pos, const ModernStack* ss, Move m);
// A quiet move that cut off at depth: bonus for it, malus for the quiet
// moves tried before it; killers and countermove learn it too.
void UpdateQuietStats(SearchWorker* w, const Position* pos, ModernStack* ss, Move best,
                      const Move* tried, int triedCount, int depth);
