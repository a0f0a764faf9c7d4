// The modern root: the moves with their lines for the shared report.
#include <cstring>

#include "board/position.h"
#include "movegen/movegen.h"
#include "search/limits.h"
#include "search/modern/evaluate.h"
#include "search/modern/search.h"
#include "search/modern/table.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/poll.h"
#include "search/score.h"
#include "search/shared.h"
#include "search/worker.h"

// Orders the root moves, then makes, searches and unmakes them in turn, keeping the best score,
// its line and its move for the report and the table. The first legal move sets alpha with the
// full window; later ones must first beat it in a null window before they earn a full search. A
// raised stop makes the function return 0 with nothing stored, so that 0 is no score and the
// caller has to look at the stop flag.
int SearchModernRoot(SearchWorker* w, Position* pos, int alpha, int beta, int depth) {
  ModernStack* ss = &w->modern.stack[STACK_BELOW_ROOT];
  CountNode(w, false);
  w->pvLength[0] = 0;
  ClearRootLines(w);
  const bool inCheck = InCheck(pos);
  ss->staticEval = NO_EVAL;
  (ss + 1)->killers[0] = (ss + 1)->killers[1] = 0;

  TableHit hit;
  const Move ttMove = ModernProbe(pos->hash, 0, &hit) ? hit.move : 0;
  // The last iteration's best move first, whatever the table kept.
  const Move first = w->modern.lastBest ? w->modern.lastBest : ttMove;
  MoveList* list = &w->lists[0];
  GenerateAllInto(pos, list);
  ScoreModernMoves(w, pos, ss, list, first);

  const int oldAlpha = alpha;
  int best = -MATE, legal = 0, quietCount = 0;
  Move bestMove = 0;
  Move quiets[64];
  for (int i = 0; i < list->moveCount; i++) {
    const Move m = SelectModernMove(list, i);
    if (!IsSearchMove(w->limits, m)) continue;
    PushModernMove(w, 0, pos, m);
    if (!MakeMove(pos, m)) continue;
    legal++;
    AnnounceRootMove(w, m, legal);
    ss->move = m;
    ss->cont = &w->modern.contHistory[MovePiece(m)][MoveTo(m)];
    const bool quiet = !IsTactical(m);
    const bool givesCheck = InCheck(pos);
    (ss + 1)->inCheck = givesCheck;
    // A checking move is searched one ply deeper: at depth 6 it gets 6 plies, another move 5.
    const int newDepth = depth - 1 + givesCheck;
    const bool allOpen = w->limits->allLines || ClampMultiPV(searchOptions.multiPV) > 1;
    int s;
    if (legal == 1 || allOpen) {
      s = -ModernSearch(w, pos, ss + 1, allOpen ? -INFINITE_SCORE : -beta,
                        allOpen ? INFINITE_SCORE : -alpha, newDepth, true, false);
    } else {
      int r = 0;
      if (depth >= 3 && legal > 3 && quiet && !givesCheck && !inCheck) {
        r = LateMoveReduction(depth, legal) - 1;
        // Held to 0..newDepth - 1, so that a reduced search keeps at least one ply: at depth 3
        // newDepth is 2 and r at most 1.
        if (r > newDepth - 1) r = newDepth - 1;
        if (r < 0) r = 0;
      }
      s = -ModernSearch(w, pos, ss + 1, -alpha - 1, -alpha, newDepth - r, false, true);
      if (s > alpha && r > 0)
        s = -ModernSearch(w, pos, ss + 1, -alpha - 1, -alpha, newDepth, false, false);
      if (s > alpha && s < beta) s = -ModernSearch(w, pos, ss + 1, -beta, -alpha, newDepth, true, false);
    }
    UnmakeMove(pos);
    // Tested after the move is taken back, so the position is the root again, and before the
    // unfinished score can reach a line or the table.
    if (searchShared.stop != STOP_NONE) return 0;

    if (quiet && quietCount < 64) quiets[quietCount++] = m;
    if (legal < ROOT_LINES) RecordRootLine(w, legal, m, s);
    // The first move gives a line even when it fails low and bestMove stays 0.
    if (legal == 1) UpdatePv(w, 0, m);
    if (s > best) {
      best = s;
      if (s > alpha) {
        bestMove = m;
        UpdatePv(w, 0, m);
        if (!allOpen) alpha = s;
        if (s >= beta) {
          if (quiet) UpdateQuietStats(w, pos, ss, m, quiets, quietCount, depth);
          break;
        }
      }
    }
  }
  PublishNodes(w);
  if (legal == 0) return inCheck ? -MATE : 0;
  const int bound = best >= beta ? HASH_BETA : best > oldAlpha ? HASH_EXACT : HASH_ALPHA;
  ModernStore(pos->hash, depth * ONE_PLY, best, 0, bestMove, bound);
  return best;
}

