// The modern search's reading and writing of the shared main table: the
// same entries as the classic search, with mates counted from the entry's
// own position in every bound, and a replacement that keeps deep entries of
// this search only.
#pragma once
#include "search/alphabeta.h"
#include "search/tt.h"

struct TableHit {
  Move move;
  int depth;  // sixteenths of a ply, as stored
  int score;  // from the root's point of view again
  int bound;
};

// False when the slot holds another position.
inline bool ModernProbe(uint64_t key, int ply, TableHit* hit) {
  const HashEntry* e = HashSlot(key);
  if (e->lock != HashLock(key)) return false;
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
  const bool same = e->lock == HashLock(key);
  if (same && move == 0) move = e->move;
  if (e->age == hashAge && bound != HASH_EXACT && depth + 3 * ONE_PLY < e->depth) return;
  if (score > MATE_BOUND) score += ply;
  else if (score < -MATE_BOUND) score -= ply;
  e->age = hashAge;
  e->depth = (int16_t)depth;
  e->score = score;
  e->flags = 0;
  e->lock = HashLock(key);
  e->move = move;
  e->bound = (uint8_t)bound;
}
