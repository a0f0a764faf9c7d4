#include "search/strength.h"

#include "board/position.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/score.h"
#include "search/search.h"
#include "search/shared.h"
#include "search/style.h"
#include "search/timeman.h"
#include "search/worker.h"

namespace {

// The moves played at a limited strength since start-up: with the position
// they seed each move's choice, so a game is the same from the same start
// while the next game from the same opening need not be.
uint32_t humanMoves = 0;

// A 64-bit mix (splitmix64's finaliser): every bit of the input moves the output.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// The iteration event of a search at a limited strength: the root lines of
// a finished iteration are kept (a later one may stop half-way), then the
// caller's event runs with its own context.
bool KeepRootLines(const IterationInfo* info) {
  HumanPlay* h = (HumanPlay*)info->context;
  if (h->mistake && info->fail == ITERATION_EXACT) {
    int n = 0;
    for (int i = 1; i < ROOT_LINES && info->rootLines[i].length > 0; i++, n++) {
      const RootLine& r = info->rootLines[i];
      KeptLine& k = h->lines[n];
      k.length = r.length < KEPT_PLIES ? r.length : KEPT_PLIES;
      for (int j = 0; j < k.length; j++) k.line[j] = r.line[j];
      k.score = r.score;
    }
    h->count = n;
    h->depth = info->depth;
  }
  if (!h->outer || !h->outer->iteration) return false;
  IterationInfo theirs = *info;
  theirs.context = h->outer->context;
  return h->outer->iteration(&theirs);
}

}  // namespace

bool PlaysHumanStrength(const SearchLimits* limits) {
  return searchOptions.limitStrength && limits->mode == MODE_THINK;
}

void BeginHumanPlay(HumanPlay* h, const Position* pos, const SearchLimits* limits,
                    const SearchEvents* events) {
  h->level = LevelFor(searchOptions.elo);
  h->limits = *limits;
  SearchLimits& l = h->limits;
  if (l.nodes == 0 || l.nodes > h->level.nodes) l.nodes = h->level.nodes;
  if (l.depth == 0 || l.depth > h->level.depth) l.depth = h->level.depth;
  // One thread: the level does not depend on Threads, and a game replays.
  l.oneThread = true;
  // The levels are measured with the modern style: a level is one strength
  // whatever Style says.
  l.modernStyle = true;
  // And with its hand-written evaluation: the table holds for that one,
  // not for the network.
  l.handEval = true;
  h->seed = HumanSeed(pos->hash, humanMoves++);
  h->mistake = IsMistakeTurn(&h->level, h->seed);
  // Only a turn for a mistake needs the exact score of every root move.
  if (h->mistake) l.allLines = true;
  h->outer = events;
  h->events = events ? *events : SearchEvents{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  h->events.context = h;
  h->events.iteration = KeepRootLines;
  h->depth = 0;
  h->count = 0;
}

void EndHumanPlay(const HumanPlay* h, const Position* pos, SearchResult* result) {
  if (!h->mistake || result->best == 0 || searchShared.stop == STOP_ABORT) return;
  const int i = ChooseSecondMove(h->lines, h->count, result->best, h->level.margin, h->seed);
  if (i < 0) return;
  const KeptLine& k = h->lines[i];
  BestLine& b = searchShared.best;
  for (int j = 0; j < k.length; j++) b.moves[j] = k.line[j];
  b.length = k.length;
  b.score = k.score;
  b.depth = h->depth;
  result->best = k.line[0];
  result->score = k.score;
  // The last line shown is the one of the move played, not the best one.
  if (h->outer && h->outer->stopped) {
    const IterationInfo info = {pos, b.depth, b.score, ITERATION_EXACT, result->nodes,
                                ElapsedMs(&searchClock), MainWorker()->selDepth, MainWorker()->rootLines,
                                &b, h->outer->context};
    h->outer->stopped(&info);
  }
}

uint64_t HumanSeed(uint64_t key, uint32_t count) { return Mix(key ^ Mix(count)); }

bool IsMistakeTurn(const StrengthLevel* level, uint64_t seed) {
  return (int)(Mix(seed) % 1000) < level->mistakes;
}

int ChooseSecondMove(const KeptLine* lines, int count, Move best, int margin, uint64_t seed) {
  if (count > ROOT_LINES) count = ROOT_LINES;
  int top = -INFINITE_SCORE;
  for (int i = 0; i < count; i++)
    if (lines[i].score > top) top = lines[i].score;
  // A mate on the board is played as found, and a mated side's moves all lose.
  if (count < 2 || top > MATE_BOUND || top < -MATE_BOUND) return -1;
  // Nearer moves weigh more: the best of them three times the farthest.
  int64_t total = 0;
  int64_t weight[ROOT_LINES];
  for (int i = 0; i < count; i++) {
    const int loss = top - lines[i].score;
    const bool fit = lines[i].length > 0 && lines[i].line[0] != best && loss <= margin &&
                     lines[i].score >= -MATE_BOUND;
    weight[i] = fit ? margin - loss + margin / 2 + 1 : 0;
    total += weight[i];
  }
  if (total == 0) return -1;
  int64_t pick = (int64_t)(Mix(seed ^ 0x5EC0DC401CEULL) % (uint64_t)total);
  for (int i = 0; i < count; i++) {
    if (pick < weight[i]) return i;
    pick -= weight[i];
  }
  return -1;
}
