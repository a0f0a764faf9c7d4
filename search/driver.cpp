// Iterative deepening on the main thread, with the helpers beside it.
#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/score.h"
#include "search/search.h"
#include "search/strength.h"
#include "search/style.h"
#include "search/timeman.h"
#include "search/worker.h"

namespace {

// A mate in at most limit moves for the side to move.
bool MateWithin(int score, int limit) {
  return limit > 0 && score > MATE_BOUND && MateMoves(score) <= limit;
}

// After an iteration inside its window in a game: whether to start no
// other. A fixed time per move keeps the design's rule in both styles;
// "movetime" is searched to its end.
bool TimeUp(const SearchWorker* w, const SearchStyle* style, int score, int depth) {
  if (searchClock.use == TIME_FIXED) return PastThreeQuarters(&searchClock);
  if (searchClock.use == TIME_WHOLE) return false;
  return style->timeUp(w, &searchClock, score, depth);
}

// The main thread's line (row 0 of its PV table) becomes the best line.
void SaveBestLine(const SearchWorker* w, int score, int depth) {
  BestLine& b = searchShared.best;
  int n = w->pvLength[0];
  if (n > MAX_PLY) n = MAX_PLY;
  for (int i = 0; i < n; i++) b.moves[i] = w->pv[0][i];
  b.length = n;
  b.score = score;
  b.depth = depth;
}

// Iterative deepening; the move, score and depth of the last iteration that
// finished with a move (0 when none did). A failed iteration is searched
// again at its depth. Only a game search keeps to a rule of the clock
// (TimeUp). True when a stop came inside an iteration.
bool Iterate(SearchWorker* w, const SearchStyle* style, SearchResult* result) {
  const SearchLimits* limits = w->limits;
  const SearchEvents* events = w->events;
  const bool timed = limits->mode == MODE_THINK;
  int depth = 1;
  for (;;) {
    w->rootDepth = depth;
    const Iteration it = style->iterate(w, depth);
    const int s = it.score;
    PublishNodes(w);
    if (searchShared.stop != STOP_NONE) return true;
    bool limitReached = false;
    if (it.fail != ITERATION_FAIL_LOW) {
      SaveBestLine(w, s, depth);
      result->score = s;
      result->depth = depth;
    }
    if (it.fail == ITERATION_EXACT) {
      if (timed && TimeUp(w, style, s, depth)) searchShared.stop = STOP_MOVE;
      // The limits end the search as its last iteration does.
      limitReached = (limits->depth > 0 && depth >= limits->depth) || MateWithin(s, limits->mate);
    }
    if (events && events->iteration) {
      const IterationInfo info = {&w->root, depth, s, it.fail, SearchedNodes(),
                                  ElapsedMs(&searchClock), w->selDepth, w->rootLines,
                                  &searchShared.best, events->context};
      if (events->iteration(&info)) limitReached = true;
    }
    result->best = searchShared.best.length > 0 ? searchShared.best.moves[0] : 0;
    if (limitReached) return false;
    if (it.fail == ITERATION_EXACT) depth++;
    if (depth > LAST_ITERATION) return false;
  }
}

// A stop inside an iteration leaves the last report older than the move:
// the line the move rests on, with the counts now.
void ReportStop(const SearchWorker* w, const SearchResult* result) {
  const SearchEvents* events = w->events;
  if (!events || !events->stopped || searchShared.stop != STOP_MOVE || result->depth == 0) return;
  const BestLine& b = searchShared.best;
  if (b.length == 0) return;
  const IterationInfo info = {&w->root, b.depth, b.score, ITERATION_EXACT, SearchedNodes(),
                              ElapsedMs(&searchClock), w->selDepth, w->rootLines, &b,
                              events->context};
  events->stopped(&info);
}

// When no iteration finished: the best root move the unfinished one has
// searched, or else the first legal move the root may play.
Move FallbackMove(const SearchWorker* w, Position* pos) {
  if (w->pvLength[0] > 0) return w->pv[0][0];
  GenerateAll(pos, 0);
  const MoveList& list = moveLists[0];
  for (int i = 0; i < list.moveCount; i++) {
    Move m = list.entries[i].move;
    if (!IsSearchMove(w->limits, m) || !MakeMove(pos, m)) continue;
    UnmakeMove(pos);
    return m;
  }
  return 0;
}

// The search itself, at full strength within the limits.
SearchResult SearchWithin(const Position* pos, const SearchLimits* limits, const SearchEvents* events) {
  // The style is read once: a change during the search holds from the next one.
  const SearchStyle* style = &STYLES[limits->modernStyle ? STYLE_MODERN : searchOptions.style];
  SearchWorker* w = MainWorker();
  searchShared.stop = STOP_NONE;
  w->nodes = w->qnodes = 0;
  w->shared.store(0, std::memory_order_relaxed);
  threadPool.nodes = 0;
  w->limits = limits;
  w->events = events;
  StartClock(&searchClock, limits->budget, limits->timeUse);
  CopyPosition(&w->root, pos);
  w->selDepth = 0;
  style->start(w);
  if (events && events->begin) events->begin(&w->root);
  StartHelpers(style, limits, limits->mode == MODE_BENCH || limits->oneThread ? 1 : SearchThreads());
  SearchResult result = {0, 0, 0, 0};
  const bool cut = Iterate(w, style, &result);
  StopHelpers();
  if (cut) ReportStop(w, &result);
  if (result.best == 0 && searchShared.stop != STOP_ABORT) result.best = FallbackMove(w, &w->root);
  result.nodes = SearchedNodes();
  // The limits and the events were the caller's, for this search only.
  w->limits = nullptr;
  w->events = nullptr;
  return result;
}

}  // namespace

SearchResult RunSearch(const Position* pos, const SearchLimits* limits, const SearchEvents* events) {
  if (!PlaysHumanStrength(limits)) return SearchWithin(pos, limits, events);
  HumanPlay human;
  BeginHumanPlay(&human, pos, limits, events);
  SearchResult result = SearchWithin(pos, &human.limits, &human.events);
  EndHumanPlay(&human, pos, &result);
  return result;
}

// The reply the search expects to best: the second move of the line that
// chose it, or the table's move after best when the line ends there; 0 when
// there is none legal.
Move ExpectedReply(Position* pos, Move best) {
  const BestLine& b = searchShared.best;
  if (b.length < 1 || b.moves[0] != best) return 0;
  const Move last = pos->last_move;
  Move found = 0;
  if (MakeMove(pos, best)) {
    HashData d;
    const Move reply = b.length >= 2 ? b.moves[1] : ReadHash(pos, &d) ? d.move : 0;
    GenerateAll(pos, 0);
    const MoveList& list = moveLists[0];
    for (int i = 0; i < list.moveCount && !found; i++)
      if (list.entries[i].move == reply && MakeMove(pos, reply)) {
        UnmakeMove(pos);
        found = reply;
      }
    UnmakeMove(pos);
  }
  pos->last_move = last;
  return found;
}
