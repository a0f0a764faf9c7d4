// The main transposition table, and the sizing of both hash tables.
#pragma once
#include "board/position.h"
#include "board/types.h"

struct Position;

enum { FLAG_SINGLE_REPLY = 1, FLAG_MATE_THREAT = 2 };
enum { HASH_ALPHA = 16, HASH_BETA = 32, HASH_EXACT = 64 };

struct HashEntry {
  uint8_t age;
  int16_t depth;
  int32_t score;
  uint8_t flags;
  uint32_t lock;
  Move move;
  uint8_t bound;
};

// Scores beyond this are mates, kept in a slot relative to its own position.
const int HASH_MATE_BOUND = 32767 - 2 * MAX_PLY;

extern HashEntry* hashTable;
extern int32_t hashEntries;
extern uint8_t hashAge;

// The largest size offered, in megabytes; a machine may not have it.
const int32_t MAX_HASH_MB = 32768;

// Entry count for a size in megabytes (0 when too many to count).
int32_t HashEntriesFor(int32_t megabytes);
// The count of the smallest size, 1 MB.
const int32_t HASH_MIN_ENTRIES = 41506;

// Both tables (the pawn cache's through ResizePawnTable) at 32 MB,
// zero-filled, with their size lines.
void AllocHash();
// Both tables anew at a size; below 1 MB means 1 MB, and memory that cannot
// be had leaves the previous size (said in one line).
void ResizeHash(int32_t megabytes);
// The size in megabytes the tables now have.
int32_t HashMegabytes();

// Sets *move and *flags from the slot on a lock match (0 and 0 otherwise).
// Returns true when the slot ends the node at once, with *score.
bool ProbeHash(const Position* pos, int depth, int alpha, int beta, int ply,
               Move* move, int* flags, int* score);
// The slot of a key: a node finds it once for its probe and its store.
// The slot comes from the key's high bits (multiply and shift) and the lock
// from its low half, so that no table size weakens the lock.
inline uint64_t HashIndex(uint64_t key, uint64_t entries) {
  return (uint64_t)(((unsigned __int128)key * entries) >> 64);
}
inline HashEntry* HashSlot(uint64_t key) { return &hashTable[HashIndex(key, (uint64_t)hashEntries)]; }
inline uint32_t HashLock(uint64_t key) { return (uint32_t)key; }
// ProbeHash on the slot of key, inline for the search.
inline bool ProbeSlot(const HashEntry* e, uint64_t key, int depth, int alpha, int beta, int ply,
                      Move* move, int* flags, int* score) {
  if (e->lock != HashLock(key)) {
    *move = 0;
    *flags = 0;
    return false;
  }
  *move = e->move;
  *flags = e->flags;
  if (e->depth < depth) return false;
  // Mates are stored as seen from the slot's position, bounds as well as
  // exact scores; they count from the root again here.
  int s = e->score;
  if (s > HASH_MATE_BOUND) s -= ply;
  else if (s < -HASH_MATE_BOUND) s += ply;
  switch (e->bound) {
    case HASH_EXACT:
      *score = s;
      return true;
    case HASH_ALPHA:
      if (s <= alpha) {
        *score = alpha;
        return true;
      }
      return false;
    case HASH_BETA:
      if (s >= beta) {
        *score = beta;
        return true;
      }
      return false;
    default:
      return false;
  }
}
// The slot holding pos, or nullptr when the lock does not match (root use).
const HashEntry* ReadHash(const Position* pos);
// Starts loading the slot of key; the probe that follows finds it in cache.
inline void PrefetchHash(uint64_t key) {
  __builtin_prefetch(HashSlot(key));
}
// The key pos will have after m, from the move word alone, so that the
// child's slot can be loaded before the move is made. Only a hint: the rook
// of a castling, a pawn taken en passant and a new en-passant file are left
// out.
inline uint64_t KeyAfter(const Position* pos, Move m) {
  const unsigned from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const unsigned promotion = MovePromotion(m), captured = MoveCaptured(m);
  const uint64_t taken = captured ? HASH_KEY[captured][to] : 0;
  const unsigned rights = pos->castling & 15;
  return pos->hash ^ SIDE_KEY ^ HASH_KEY[piece][from] ^
         HASH_KEY[promotion ? promotion : piece][to] ^ taken ^ EP_KEY[pos->epkey] ^
         CASTLE_KEY[rights] ^ CASTLE_KEY[rights & CASTLE_MASK[from] & CASTLE_MASK[to]];
}
void StoreHash(const Position* pos, int depth, int score, int ply, int flags,
               Move move, int bound);
// StoreHash into the slot of key.
inline void StoreSlot(HashEntry* e, uint64_t key, int depth, int score, int ply, int flags,
                      Move move, int bound) {
  // A deeper result of this generation is worth more than the new one.
  if (e->age == hashAge && e->depth > depth) return;
  if (score > HASH_MATE_BOUND) score += ply;
  else if (score < -HASH_MATE_BOUND) score -= ply;
  e->age = hashAge;
  e->depth = (int16_t)depth;
  e->score = score;
  e->flags = (uint8_t)flags;
  e->lock = HashLock(key);
  e->move = move;
  e->bound = (uint8_t)bound;
}
