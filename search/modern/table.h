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
  uint64_t data, meta;
  if (SlotLock(HashSlot(key), &data, &meta) != HashLock(key)) return false;
  HashData d;
  const HashData* e = &d;
  UnpackHash(data, meta, &d);
  int s = e->score;
  if (s > MATE_BOUND) s -= ply;
  else if (s < -MATE_BOUND) s += ply;
  hit->move = e->move;
  hit->depth = e->depth;
  hit->score = s;
  hit->bound = e->bound;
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
  if (score > MATE_BOUND) score += ply;
  else if (score < -MATE_BOUND) score -= ply;
  PackHash(e, HashLock(key), move, score, (int16_t)depth, age, 0, bound);
}
