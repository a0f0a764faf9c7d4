#include "search/classic/ordering.h"

#include <cassert>

#include "search/worker.h"
#include "movegen/movelist.h"

// Captures and promotions: the victim's value less the mover's, plus what
// a promotion gains. VALUE of no piece (index 0) is 0, so a plain capture
// or promotion needs no test.
static inline int TacticalValue(Move m) {
  return VALUE[(unsigned)MoveCaptured(m)] - VALUE[(unsigned)MovePiece(m)] + TACTICAL_BASE +
         VALUE[(unsigned)MovePromotion(m)];
}

void ScoreMoves(const SearchWorker* w, MoveList* list, Move hashMove, int ply) {
  Move killer = w->classic.killers[ply];
  const int32_t(*history)[64] = w->classic.history;
  MoveEntry* e = list->entries;
  for (int i = 0; i < list->moveCount; i++) {
    Move m = e[i].move;
    if (m == hashMove) {
      e[i].value = HASH_MOVE_VALUE;
    } else if (IsTactical(m)) {
      e[i].value = TacticalValue(m);
    } else if (m == killer) {
      e[i].value = KILLER_VALUE;
    } else {
      e[i].value = history[(unsigned)MovePiece(m)][(unsigned)MoveTo(m)];
    }
  }
}

void ScoreCaptures(MoveList* list) {
  MoveEntry* e = list->entries;
  const int n = list->moveCount;
  for (int i = 0; i < n; i++) {
    const Move m = e[i].move;
    assert(IsTactical(m));
    e[i].value = TacticalValue(m);
  }
}

Move SelectNext(MoveList* list, int i) {
  MoveEntry* e = list->entries;
  // Pairwise swaps rather than one final swap: the order of the rest of
  // the list decides ties later on, so it must stay exactly this.
  // The value at i is kept in a register between swaps.
  int best = e[i].value;
  const int n = list->moveCount;
  // Unrolled: most steps are one comparison, the loop's own count would double them.
#pragma GCC unroll 4
  for (int j = i + 1; j < n; j++) {
    if (best < e[j].value) {
      MoveEntry t = e[i];
      e[i] = e[j];
      e[j] = t;
      best = e[i].value;
    }
  }
  return e[i].move;
}

void UpdateHistory(SearchWorker* w, Move m, int depth) {
  int32_t(*history)[64] = w->classic.history;
  int32_t& h = history[MovePiece(m)][MoveTo(m)];
  h += depth * depth / 256;
  if (h >= HISTORY_LIMIT) {
    for (int p = 0; p < 14; p++)
      for (int s = 0; s < 64; s++) history[p][s] /= 2;
  }
}

void UpdateKiller(SearchWorker* w, Move m, int ply) {
  w->classic.killers[ply] = m;
}
