// The modern search's reading and writing of the shared main table: the
// same entries as the classic search, with mates counted from the entry's
// own position in every bound, and a replacement that keeps deep entries of
// this search only.
#pragma once
#include "search/score.h"
#include "search/tt.h"

struct TableHit {
  Move move;
  int depth;  // sixteenths of a ply, as stored
  int score;  // from the root's point of view again
  int bound;
};

// False when the slot holds another position.
inline bool ModernProbe(uint64_t key, int ply, TableHit* hit) {
  HashData d;
  if (!ReadSlot(HashSlot(key), key, &d)) return false;
  hit->move = d.move;
  hit->depth = d.depth;
  hit->score = ScoreFromSlot(d.score, ply);
  hit->bound = d.bound;
  return true;
}

// Whether a stored bound settles a window by itself.
inline bool HitCuts(const TableHit& hit, int alpha, int beta) {
  return hit.bound == HASH_EXACT || (hit.bound == HASH_BETA && hit.score >= beta) ||
         (hit.bound == HASH_ALPHA && hit.score <= alpha);
}

// depth in sixteenths of a ply. An entry of an older search always gives
// way; one of this search only to a result nearly as deep, or to an exact one.
inline void ModernStore(uint64_t key, int depth, int score, int ply, Move move, int bound) {
  HashEntry* e = HashSlot(key);
  uint64_t data, meta;
  const bool same = SlotLock(e, &data, &meta) == HashLock(key);
  if (same && move == 0) move = (Move)data;
  const uint8_t age = hashAge.load(std::memory_order_relaxed);
  if (MetaAge(meta) == age && bound != HASH_EXACT && depth + 3 * ONE_PLY < MetaDepth(meta)) return;
  PackHash(e, HashLock(key), move, ScoreToSlot(score, ply), (int16_t)depth, age, 0, bound);
}
