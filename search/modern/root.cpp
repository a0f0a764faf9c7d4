// The modern root: aspiration windows that widen around the last score,
// and the root moves with their lines for the shared report.
#include <cstring>

#include "board/position.h"
#include "movegen/movegen.h"
#include "search/control.h"
#include "search/modern/modern.h"
#include "search/modern/search.h"
#include "search/modern/table.h"
#include "search/pool.h"
#include "search/poll.h"
#include "search/root.h"
#include "search/score.h"
#include "search/worker.h"
#include "shell/mode.h"
#include "shell/output.h"

namespace {

const int ASPIRATION_DEPTH = 4;
const int ASPIRATION_WINDOW = 15;

inline bool InCheck(const Position* pos) {
  return IsAttacked(pos, pos->king[pos->side], pos->opp) != 0;
}

// One pass over the root moves inside the window. Several lines wanted:
// every move gets the open window, so that each score is exact.
int SearchModernRoot(SearchWorker* w, Position* pos, int alpha, int beta, int depth) {
  SearchControl& sc = searchControl;
  ModernStack* ss = &w->modern.stack[STACK_BELOW_ROOT];
  CountNode(w, false);
  const bool main = w->id == 0;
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
    if (!IsSearchMove(m) || !MakeMove(pos, m)) continue;
    legal++;
    if (main && uciMode && ElapsedMs() > 1000) {
      char text[MOVE_BUFFER];
      OutF("info currmove %s", MoveToCoord(m, text));
      OutF(" currmovenumber %d\n", legal);
    }
    ss->move = m;
    ss->cont = &w->modern.contHistory[MovePiece(m)][MoveTo(m)];
    const bool quiet = !IsTactical(m);
    const bool givesCheck = InCheck(pos);
    (ss + 1)->inCheck = givesCheck;
    const int newDepth = depth - 1 + givesCheck;
    const bool allOpen = ClampMultiPV(sc.multiPV) > 1;
    int s;
    if (legal == 1 || allOpen) {
      s = -ModernSearch(w, pos, ss + 1, allOpen ? -INFINITE_SCORE : -beta,
                        allOpen ? INFINITE_SCORE : -alpha, newDepth, true, false);
    } else {
      int r = 0;
      if (depth >= 3 && legal > 3 && quiet && !givesCheck && !inCheck) {
        r = LateMoveReduction(depth, legal) - 1;
        if (r > newDepth - 1) r = newDepth - 1;
        if (r < 0) r = 0;
      }
      s = -ModernSearch(w, pos, ss + 1, -alpha - 1, -alpha, newDepth - r, false, true);
      if (s > alpha && r > 0)
        s = -ModernSearch(w, pos, ss + 1, -alpha - 1, -alpha, newDepth, false, false);
      if (s > alpha && s < beta) s = -ModernSearch(w, pos, ss + 1, -beta, -alpha, newDepth, true, false);
    }
    UnmakeMove(pos);
    if (sc.stop != STOP_NONE) return 0;

    if (quiet && quietCount < 64) quiets[quietCount++] = m;
    if (legal < ROOT_LINES) RecordRootLine(w, legal, m, s);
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

}  // namespace

void ModernStartSearch(SearchWorker* w) {
  // The table ages once per search: entries of this search outrank older
  // ones. The main thread ages it; helpers search within its generation.
  if (w->id == 0) hashAge++;
  memset(w->modern.history, 0, sizeof w->modern.history);
  memset(w->modern.counters, 0, sizeof w->modern.counters);
  for (int p = 0; p < 14; p++)
    for (int sq = 0; sq < 64; sq++)
      if (w->modern.contWritten[p * 64 + sq]) {
        memset(w->modern.contHistory[p][sq], 0, sizeof w->modern.contHistory[p][sq]);
        w->modern.contWritten[p * 64 + sq] = 0;
      }
  for (int i = 0; i < MAX_PLY + STACK_BELOW_ROOT + 2; i++) {
    ModernStack& s = w->modern.stack[i];
    s.staticEval = NO_EVAL;
    s.move = 0;
    s.killers[0] = s.killers[1] = 0;
    s.cont = nullptr;
    s.excluded = 0;
    s.inCheck = false;
    s.ply = i - STACK_BELOW_ROOT;
  }
  w->modern.lastBest = 0;
  w->modern.lastScore = 0;
  w->modern.scoreChange = 0;
  w->modern.stableIterations = 0;
}

void ClearModernState(SearchWorker* w) {
  ModernState& m = w->modern;
  memset(m.history, 0, sizeof m.history);
  memset(m.counters, 0, sizeof m.counters);
  memset(m.contHistory, 0, sizeof m.contHistory);
  memset(m.contWritten, 0, sizeof m.contWritten);
  ClearModernEvalCache(&m.evals);
}

int ModernIteration(SearchWorker* w, Position* pos, int depth) {
  w->rootDepth = depth;
  w->selDepth = 0;
  int delta = ASPIRATION_WINDOW;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  if (depth >= ASPIRATION_DEPTH && w->modern.lastScore > -MATE_BOUND && w->modern.lastScore < MATE_BOUND) {
    alpha = w->modern.lastScore - delta;
    beta = w->modern.lastScore + delta;
  }
  for (;;) {
    int s = SearchModernRoot(w, pos, alpha, beta, depth);
    if (searchControl.stop != STOP_NONE) return s;
    if (s <= alpha && alpha > -INFINITE_SCORE) {
      beta = (alpha + beta) / 2;
      alpha = s - delta > -INFINITE_SCORE ? s - delta : -INFINITE_SCORE;
    } else if (s >= beta && beta < INFINITE_SCORE) {
      beta = s + delta < INFINITE_SCORE ? s + delta : INFINITE_SCORE;
    } else {
      const Move bestNow = w->pvLength[0] > 0 ? w->pv[0][0] : 0;
      w->modern.stableIterations = bestNow == w->modern.lastBest ? w->modern.stableIterations + 1 : 0;
      w->modern.lastBest = bestNow;
      w->modern.scoreChange = depth > 1 ? s - w->modern.lastScore : 0;
      w->modern.lastScore = s;
      return s;
    }
    delta += delta / 2 + 5;
  }
}
