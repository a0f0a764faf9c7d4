// How the modern style spends its clock: the budget of the shared clock is
// the hard limit (the poll stops the search there); a new iteration starts
// only below a soft share of it, larger while the best move changes or the
// score falls, smaller while one move stands out.
#include "search/score.h"
#include "search/modern/modern.h"
#include "search/worker.h"
#include "search/control.h"

namespace {

// Per mille of the budget, by how many iterations in a row kept the best move.
const int STABILITY_SHARE[] = {750, 620, 540, 480, 420};
const int STABLE_STEPS = sizeof STABILITY_SHARE / sizeof STABILITY_SHARE[0];

}  // namespace

bool ModernTimeUp(const SearchWorker* w, int score, int depth) {
  // A proven mate needs no more time.
  const int mateDistance = score > MATE_BOUND ? MATE - score : score < -MATE_BOUND ? MATE + score : 0;
  if (mateDistance > 0 && depth >= mateDistance + 4) return true;
  int steps = w->modern.stableIterations < STABLE_STEPS ? w->modern.stableIterations : STABLE_STEPS - 1;
  int64_t share = STABILITY_SHARE[steps];
  if (w->modern.scoreChange <= -60) share = share * 3 / 2;
  else if (w->modern.scoreChange <= -25) share = share * 5 / 4;
  const int64_t soft = (int64_t)searchControl.timeLimit * share / 1000;
  return ElapsedMs() >= soft;
}
