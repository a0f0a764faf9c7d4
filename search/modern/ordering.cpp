// Move ordering and its feedback for the modern search.
#include <cmath>
#include <cstring>

#include "board/position.h"
#include "search/modern/search.h"
#include "search/modern/see.h"

namespace {

const int TT_MOVE_SCORE = 1 << 30;
const int GOOD_CAPTURE_SCORE = 1 << 28;
const int KILLER_SCORE = 1 << 27;
const int COUNTER_SCORE = (1 << 27) - 2;
const int BAD_CAPTURE_SCORE = -(1 << 28);
// The bounded update: a value moves towards the limit by less the nearer it is.
const int HISTORY_MAX = 16384;
const int MAX_BONUS_DEPTH = 13;

void Gravity(int16_t& h, int bonus) {
  int v = h + bonus - h * (bonus < 0 ? -bonus : bonus) / HISTORY_MAX;
  h = (int16_t)v;
}

// Filled once, by whichever search thread first needs it.
struct Reductions {
  int r[MAX_PLY + 1][64] = {};
  Reductions() {
    for (int d = 1; d <= MAX_PLY; d++)
      for (int n = 1; n < 64; n++) r[d][n] = (int)(0.75 + log(d) * log(n) / 2.25);
  }
};

void MarkContWritten(SearchWorker* w, const PieceToHistory* cont) {
  if (cont) w->modern.contWritten[cont - &w->modern.contHistory[0][0]] = 1;
}

}  // namespace

int LateMoveReduction(int depth, int moveNumber) {
  static const Reductions reductions;
  return reductions.r[depth < MAX_PLY ? depth : MAX_PLY][moveNumber < 63 ? moveNumber : 63];
}

static_assert(sizeof(MoveEntry) == sizeof(uint64_t), "an entry moves as one word");

Move SelectModernMove(MoveList* list, int i) {
  MoveEntry* e = list->entries;
  // Each step keeps the larger of the held entry and entry j and leaves the
  // other at j, as the classic SelectNext's swaps do, so that ties fall the
  // same way. Here without a branch: the histories make which one wins no
  // pattern the processor could learn.
  uint64_t held;
  memcpy(&held, &e[i], sizeof held);
  int32_t heldValue = e[i].value;
  const int n = list->moveCount;
  for (int j = i + 1; j < n; j++) {
    uint64_t x;
    memcpy(&x, &e[j], sizeof x);
    const int32_t value = e[j].value;
    uint64_t keep = x;
#if defined(__x86_64__)
    // The compiler makes a branch of the same choice written in C++.
    asm("cmpl %[value], %[heldValue]\n\t"
        "cmovl %[held], %[keep]\n\t"
        "cmovl %[x], %[held]\n\t"
        "cmovl %[value], %[heldValue]"
        : [keep] "+&r"(keep), [held] "+&r"(held), [heldValue] "+&r"(heldValue)
        : [x] "r"(x), [value] "r"(value)
        : "cc");
#else
    if (heldValue < value) {
      keep = held;
      held = x;
      heldValue = value;
    }
#endif
    memcpy(&e[j], &keep, sizeof keep);
  }
  memcpy(&e[i], &held, sizeof held);
  return e[i].move;
}

int QuietHistory(const SearchWorker* w, const Position* pos, const ModernStack* ss, Move m) {
  const int piece = MovePiece(m), to = MoveTo(m);
  int h = w->modern.history[pos->side][MoveFrom(m)][to];
  if ((ss - 1)->cont) h += (*(ss - 1)->cont)[piece][to];
  if ((ss - 2)->cont) h += (*(ss - 2)->cont)[piece][to];
  return h;
}

void ScoreModernMoves(const SearchWorker* w, const Position* pos, const ModernStack* ss,
                      MoveList* list, Move ttMove) {
  const Move prev = (ss - 1)->move;
  const Move counter = prev ? w->modern.counters[MovePiece(prev)][MoveTo(prev)] : 0;
  MoveEntry* e = list->entries;
  for (int i = 0; i < list->moveCount; i++) {
    const Move m = e[i].move;
    if (m == ttMove)
      e[i].value = TT_MOVE_SCORE;
    else if (IsTactical(m))
      e[i].value = (SeeAtLeast(pos, m, 0) ? GOOD_CAPTURE_SCORE : BAD_CAPTURE_SCORE) + CaptureOrder(m);
    else if (m == ss->killers[0])
      e[i].value = KILLER_SCORE;
    else if (m == ss->killers[1])
      e[i].value = KILLER_SCORE - 1;
    else if (m == counter)
      e[i].value = COUNTER_SCORE;
    else
      e[i].value = QuietHistory(w, pos, ss, m);
  }
}

void UpdateQuietStats(SearchWorker* w, const Position* pos, ModernStack* ss, Move best,
                      const Move* tried, int triedCount, int depth) {
  if (ss->killers[0] != best) {
    ss->killers[1] = ss->killers[0];
    ss->killers[0] = best;
  }
  const Move prev = (ss - 1)->move;
  if (prev) w->modern.counters[MovePiece(prev)][MoveTo(prev)] = best;

  MarkContWritten(w, (ss - 1)->cont);
  MarkContWritten(w, (ss - 2)->cont);
  const int d = depth < MAX_BONUS_DEPTH ? depth : MAX_BONUS_DEPTH;
  const int bonus = d * d * 16 + 32 * d;
  for (int i = 0; i < triedCount; i++) {
    const Move m = tried[i];
    const int b = m == best ? bonus : -bonus;
    const int piece = MovePiece(m), to = MoveTo(m);
    Gravity(w->modern.history[pos->side][MoveFrom(m)][to], b);
    if ((ss - 1)->cont) Gravity((*(ss - 1)->cont)[piece][to], b);
    if ((ss - 2)->cont) Gravity((*(ss - 2)->cont)[piece][to], b);
  }
}
