// The search's memory of whole evaluations. The same position comes back
// through other move orders and in every later iteration; a hit skips the
// terms. Scores are the evaluation's own, so the search is unchanged.
#pragma once
#include "board/position.h"
#include "eval/classic/evaluate.h"
#include "eval/classic/weights.h"
#include "eval/placement.h"

struct EvalCacheEntry {
  Placement placement;
  int32_t score;
  uint16_t extra;  // what the score reads beyond the placement: see EvalCacheExtra
};

// Small enough to stay in the second-level cache: a slot that must come from
// further away costs more time than the terms it saves.
const int EVAL_CACHE_BITS = 11;

// One per search thread, with the pawn cache the thread evaluates with.
struct EvalCache {
  EvalCacheEntry slots[1 << EVAL_CACHE_BITS];
  PawnCache* pawns;
};

// The castling byte (rights and castled flags) and the opening-plies flag:
// the evaluation reads both and the key holds neither.
inline uint16_t EvalCacheExtra(const Position* pos) {
  return (uint16_t)(pos->castling | (pos->ply < OPENING_PLIES ? 0x100 : 0));
}

inline EvalCacheEntry* EvalCacheSlot(EvalCache* cache, uint64_t key) {
  return &cache->slots[key & ((1 << EVAL_CACHE_BITS) - 1)];
}

// Evaluate, with the terms taken from the cache when the position is in it.
inline int EvaluateCached(EvalCache* cache, const Position* pos, int alpha, int beta) {
  int score;
  if (EvaluateEarly(pos, alpha, beta, &score)) return score;
  EvalCacheEntry* e = EvalCacheSlot(cache, pos->hash);
  const uint16_t extra = EvalCacheExtra(pos);
  if (SamePlacement(e->placement, pos) && e->extra == extra) return e->score;
  score = EvaluateTerms(pos, cache->pawns);
  SetPlacement(&e->placement, pos);
  e->score = score;
  e->extra = extra;
  return score;
}
