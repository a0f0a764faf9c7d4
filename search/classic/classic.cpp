// The classic style as the driver and the threads call it.
#include "search/classic/classic.h"

#include <cstring>

#include "eval/classic/evaluate.h"
#include "search/score.h"
#include "search/timeman.h"
#include "search/worker.h"

namespace {

// The window around the last score.
const int ASPIRATION = 50;

// A helper's own pawn cache: as large as the game's up to 4 MB, so that
// many threads under a large hash do not multiply its memory (pawn
// structures repeat so much that a small cache hits nearly as often).
const int32_t HELPER_PAWN_ENTRIES = 1 << 16;

bool SizeHelperPawns(SearchWorker* w) {
  PawnCache* own = &w->classic.ownPawns;
  const int32_t want =
      pawnCache.entries < HELPER_PAWN_ENTRIES ? pawnCache.entries : HELPER_PAWN_ENTRIES;
  if (own->table && own->entries == want) return true;
  FreePawnCache(own);
  return AllocPawnCache(own, want);
}

// The main thread evaluates with the game's pawn cache, a helper with its own.
PawnCache* PawnsOf(SearchWorker* w) { return w->id == 0 ? &pawnCache : &w->classic.ownPawns; }

}  // namespace

bool StartClassic(SearchWorker* w) {
  ClassicState& c = w->classic;
  if (w->id != 0 && !SizeHelperPawns(w)) return false;
  c.evals.pawns = PawnsOf(w);
  memset(c.killers, 0, sizeof c.killers);
  memset(c.history, 0, sizeof c.history);
  c.alpha = -INFINITE_SCORE;
  c.beta = INFINITE_SCORE;
  return true;
}

Iteration ClassicIteration(SearchWorker* w, int depth) {
  ClassicState& c = w->classic;
  const int s = SearchRoot(w, &w->root, c.alpha, c.beta, depth * ONE_PLY);
  const int fail = s <= c.alpha ? ITERATION_FAIL_LOW : s >= c.beta ? ITERATION_FAIL_HIGH
                                                                 : ITERATION_EXACT;
  if (fail != ITERATION_EXACT) {
    c.alpha = -INFINITE_SCORE;
    c.beta = INFINITE_SCORE;
  } else {
    c.alpha = s - ASPIRATION;
    c.beta = s + ASPIRATION;
  }
  return {s, fail};
}

bool ClassicTimeUp(const SearchWorker*, const TimeManager* clock, int, int) {
  return PastThreeQuarters(clock);
}

int ClassicEvaluate(SearchWorker*, const Position* pos) {
  return Evaluate(pos, -INFINITE_SCORE, INFINITE_SCORE);
}

void ForgetClassic(SearchWorker* w) {
  ClassicState& c = w->classic;
  memset(c.killers, 0, sizeof c.killers);
  memset(c.history, 0, sizeof c.history);
  memset(c.evals.slots, 0, sizeof c.evals.slots);
  ClearPawnCache(PawnsOf(w));
}
