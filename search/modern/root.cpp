// The modern root: aspiration windows that widen around the last score, the
// root moves with their lines for the shared report, and the hand-over of
// the thread's counts to the shared record.
#include <cstring>

#include "board/position.h"
#include "movegen/movegen.h"
#include "search/score.h"
#include "search/modern/modern.h"
#include "search/modern/search.h"
#include "search/modern/table.h"
#include "search/root.h"
#include "search/search.h"
#include "search/thread.h"
#include "shell/mode.h"
#include "shell/output.h"

namespace {

const int ASPIRATION_DEPTH = 4;
const int ASPIRATION_WINDOW = 15;

// The modern counts are the owner's counts.
void ShareCounts(const ModernThread* t) {
  t->owner->nodes = t->nodes;
  t->owner->qnodes = t->qnodes;
  PublishNodes(t->owner);
}

// The root's line becomes row 0 of the owner's PV table, which the driver
// reads: m, then the thread's line below it.
void PublishRootLine(const ModernThread* t, Move m) {
  const int n = t->pvLength[1] < MAX_PLY ? t->pvLength[1] : MAX_PLY;
  SearchThread* o = t->owner;
  o->pv[0][0] = m;
  for (int i = 0; i < n; i++) o->pv[0][i + 1] = t->pv[1][i];
  o->pvLength[0] = n + 1;
}

void RecordRootLine(const ModernThread* t, int number, Move m, int s) {
  RootLine& rl = t->owner->rootLines[number];
  const int n = t->pvLength[1] < MAX_PLY ? t->pvLength[1] : MAX_PLY;
  rl.line[0] = m;
  for (int i = 0; i < n; i++) rl.line[i + 1] = t->pv[1][i];
  rl.length = n + 1;
  rl.score = s;
}

inline bool InCheck(const Position* pos) {
  return IsAttacked(pos, pos->king[pos->side], pos->opp) != 0;
}

// One pass over the root moves inside the window. Several lines wanted:
// every move gets the open window, so that each score is exact.
int SearchModernRoot(ModernThread* t, Position* pos, int alpha, int beta, int depth) {
  SearchControl& sc = searchControl;
  ModernStack* ss = &t->stack[STACK_BELOW_ROOT];
  ModernCountNode(t, false);
  RootLine* rootLines = t->owner->rootLines;
  const bool main = t->owner->id == 0;
  t->owner->pvLength[0] = 0;
  t->pvLength[0] = 0;
  for (int i = 1; i <= ROOT_LINES; i++) {
    rootLines[i].score = -INFINITE_SCORE;
    rootLines[i].length = 0;
  }
  const bool inCheck = InCheck(pos);
  ss->staticEval = NO_EVAL;
  (ss + 1)->killers[0] = (ss + 1)->killers[1] = 0;

  TableHit hit;
  const Move ttMove = ModernProbe(pos->hash, 0, &hit) ? hit.move : 0;
  // The last iteration's best move first, whatever the table kept.
  const Move first = t->lastBest ? t->lastBest : ttMove;
  MoveList* list = &t->lists[0];
  GenerateAllInto(pos, list);
  ScoreModernMoves(t, pos, ss, list, first);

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
    ss->cont = &t->contHistory[MovePiece(m)][MoveTo(m)];
    const bool quiet = !IsTactical(m);
    const bool givesCheck = InCheck(pos);
    (ss + 1)->inCheck = givesCheck;
    const int newDepth = depth - 1 + givesCheck;
    const bool allOpen = ClampMultiPV(sc.multiPV) > 1;
    int s;
    if (legal == 1 || allOpen) {
      s = -ModernSearch(t, pos, ss + 1, allOpen ? -INFINITE_SCORE : -beta,
                        allOpen ? INFINITE_SCORE : -alpha, newDepth, true, false);
    } else {
      int r = 0;
      if (depth >= 3 && legal > 3 && quiet && !givesCheck && !inCheck) {
        r = LateMoveReduction(depth, legal) - 1;
        if (r > newDepth - 1) r = newDepth - 1;
        if (r < 0) r = 0;
      }
      s = -ModernSearch(t, pos, ss + 1, -alpha - 1, -alpha, newDepth - r, false, true);
      if (s > alpha && r > 0)
        s = -ModernSearch(t, pos, ss + 1, -alpha - 1, -alpha, newDepth, false, false);
      if (s > alpha && s < beta) s = -ModernSearch(t, pos, ss + 1, -beta, -alpha, newDepth, true, false);
    }
    UnmakeMove(pos);
    if (sc.stop != STOP_NONE) return 0;

    if (quiet && quietCount < 64) quiets[quietCount++] = m;
    if (legal < ROOT_LINES) RecordRootLine(t, legal, m, s);
    if (legal == 1) PublishRootLine(t, m);
    if (s > best) {
      best = s;
      if (s > alpha) {
        bestMove = m;
        PublishRootLine(t, m);
        t->pv[0][0] = m;
        if (!allOpen) alpha = s;
        if (s >= beta) {
          if (quiet) UpdateQuietStats(t, pos, ss, m, quiets, quietCount, depth);
          break;
        }
      }
    }
  }
  ShareCounts(t);
  if (legal == 0) return inCheck ? -MATE : 0;
  const int bound = best >= beta ? HASH_BETA : best > oldAlpha ? HASH_EXACT : HASH_ALPHA;
  ModernStore(pos->hash, depth * ONE_PLY, best, 0, bestMove, bound);
  return best;
}

}  // namespace

void ModernPoll(ModernThread* t) {
  ShareCounts(t);
  if (t->owner->id == 0) searchHooks.poll();
}

void ModernStartSearch(SearchThread* owner) {
  ModernThread* t = owner->modern;
  // The table ages once per search: entries of this search outrank older
  // ones. The main thread ages it; helpers search within its generation.
  if (owner->id == 0) hashAge++;
  t->nodes = t->qnodes = 0;
  memset(t->history, 0, sizeof t->history);
  memset(t->counters, 0, sizeof t->counters);
  for (int p = 0; p < 14; p++)
    for (int sq = 0; sq < 64; sq++)
      if (t->contWritten[p * 64 + sq]) {
        memset(t->contHistory[p][sq], 0, sizeof t->contHistory[p][sq]);
        t->contWritten[p * 64 + sq] = 0;
      }
  for (int i = 0; i < MAX_PLY + STACK_BELOW_ROOT + 2; i++) {
    ModernStack& s = t->stack[i];
    s.staticEval = NO_EVAL;
    s.move = 0;
    s.killers[0] = s.killers[1] = 0;
    s.cont = nullptr;
    s.excluded = 0;
    s.inCheck = false;
    s.ply = i - STACK_BELOW_ROOT;
  }
  for (int i = 0; i <= MAX_PLY; i++) {
    t->lists[i].entries = t->entries[i];
    t->lists[i].moveCount = 0;
  }
  t->lastBest = 0;
  t->lastScore = 0;
  t->scoreChange = 0;
  t->stableIterations = 0;
}

int ModernIteration(SearchThread* owner, Position* pos, int depth) {
  ModernThread* t = owner->modern;
  t->rootDepth = depth;
  t->selDepth = 0;
  int delta = ASPIRATION_WINDOW;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  if (depth >= ASPIRATION_DEPTH && t->lastScore > -MATE_BOUND && t->lastScore < MATE_BOUND) {
    alpha = t->lastScore - delta;
    beta = t->lastScore + delta;
  }
  for (;;) {
    int s = SearchModernRoot(t, pos, alpha, beta, depth);
    if (searchControl.stop != STOP_NONE) return s;
    if (s <= alpha && alpha > -INFINITE_SCORE) {
      beta = (alpha + beta) / 2;
      alpha = s - delta > -INFINITE_SCORE ? s - delta : -INFINITE_SCORE;
    } else if (s >= beta && beta < INFINITE_SCORE) {
      beta = s + delta < INFINITE_SCORE ? s + delta : INFINITE_SCORE;
    } else {
      const Move bestNow = owner->pvLength[0] > 0 ? owner->pv[0][0] : 0;
      t->stableIterations = bestNow == t->lastBest ? t->stableIterations + 1 : 0;
      t->lastBest = bestNow;
      t->scoreChange = depth > 1 ? s - t->lastScore : 0;
      t->lastScore = s;
      return s;
    }
    delta += delta / 2 + 5;
  }
}
