// The main transposition table, and the sizing of both hash tables.
#pragma once
#include <atomic>

#include "board/position.h"
#include "board/types.h"
#include "search/score.h"

struct Position;

enum { FLAG_SINGLE_REPLY = 1, FLAG_MATE_THREAT = 2 };
enum { HASH_ALPHA = 16, HASH_BETA = 32, HASH_EXACT = 64 };

// Every search thread reads and writes the table without locks. An entry is
// three words, each read and written whole (relaxed atomics): the move and
// score, the depth, age, flags and bound, and a check word holding the lock
// XOR the other two. Words from two different stores do not give back the
// lock, so a torn entry reads as another position's and is never trusted.
struct HashEntry {
  uint64_t check;
  uint64_t data;  // move | score << 32
  uint64_t meta;  // depth | age << 16 | flags << 24 | bound << 32
};

static_assert(sizeof(HashEntry) == 24, "the entry counts assume 24 bytes an entry");

// A slot's contents, unpacked.
struct HashData {
  Move move;
  int32_t score;
  int32_t depth;
  uint8_t age;
  uint8_t flags;
  uint8_t bound;
};

inline uint64_t LoadWord(const uint64_t* w) { return __atomic_load_n(w, __ATOMIC_RELAXED); }
inline void StoreWord(uint64_t* w, uint64_t v) { __atomic_store_n(w, v, __ATOMIC_RELAXED); }

inline int32_t MetaDepth(uint64_t meta) { return (int16_t)meta; }
inline uint8_t MetaAge(uint64_t meta) { return (uint8_t)(meta >> 16); }

inline void UnpackHash(uint64_t data, uint64_t meta, HashData* d) {
  d->move = (Move)data;
  d->score = (int32_t)(data >> 32);
  d->depth = MetaDepth(meta);
  d->age = MetaAge(meta);
  d->flags = (uint8_t)(meta >> 24);
  d->bound = (uint8_t)(meta >> 32);
}

inline void PackHash(HashEntry* e, uint32_t lock, Move move, int score, int depth, int age,
                     int flags, int bound) {
  const uint64_t data = (uint64_t)move | (uint64_t)(uint32_t)score << 32;
  const uint64_t meta = (uint64_t)(uint16_t)depth | (uint64_t)(uint8_t)age << 16 |
                        (uint64_t)(uint8_t)flags << 24 | (uint64_t)(uint8_t)bound << 32;
  StoreWord(&e->check, lock ^ data ^ meta);
  StoreWord(&e->data, data);
  StoreWord(&e->meta, meta);
}

// The lock a slot holds: its words checked against each other.
inline uint64_t SlotLock(const HashEntry* e, uint64_t* data, uint64_t* meta) {
  *data = LoadWord(&e->data);
  *meta = LoadWord(&e->meta);
  return LoadWord(&e->check) ^ *data ^ *meta;
}

// Mates are stored as seen from the slot's own position, bounds as well as
// exact scores: a score ply plies from the root goes in, and comes out,
// counted from there.
inline int ScoreToSlot(int score, int ply) {
  return score > MATE_BOUND ? score + ply : score < -MATE_BOUND ? score - ply : score;
}
inline int ScoreFromSlot(int score, int ply) {
  return score > MATE_BOUND ? score - ply : score < -MATE_BOUND ? score + ply : score;
}

extern HashEntry* hashTable;
extern int32_t hashEntries;
// Set by the main thread (or between searches), read by every thread.
extern std::atomic<uint8_t> hashAge;

// The largest size offered, in megabytes; a machine may not have it.
const int32_t MAX_HASH_MB = 32768;

// Entry count for a size in megabytes (0 when too many to count).
int32_t HashEntriesFor(int32_t megabytes);
// The count of the smallest size, 1 MB.
const int32_t HASH_MIN_ENTRIES = 41506;

// The size both tables start with.
const int32_t DEFAULT_HASH_MB = 32;

// Both tables (the pawn cache's through ResizePawnTable) at the default
// size, zero-filled; false when that memory could not be had and the
// smallest tables are used.
bool AllocHash();
// Both tables anew at a size; below 1 MB means 1 MB. False when the memory
// could not be had: the previous size stays (HashMegabytes says which).
bool ResizeHash(int32_t megabytes);
// Per mille of the table's first entries written by this search's
// generation, as UCI's hashfull.
int HashFullPermille();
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
// The slot's contents into *d when it holds key's position; false otherwise.
inline bool ReadSlot(const HashEntry* slot, uint64_t key, HashData* d) {
  uint64_t data, meta;
  if (SlotLock(slot, &data, &meta) != HashLock(key)) return false;
  UnpackHash(data, meta, d);
  return true;
}
// ProbeHash on the slot of key, inline for the search.
inline bool ProbeSlot(const HashEntry* slot, uint64_t key, int depth, int alpha, int beta,
                      int ply, Move* move, int* flags, int* score) {
  HashData d;
  if (!ReadSlot(slot, key, &d)) {
    *move = 0;
    *flags = 0;
    return false;
  }
  *move = d.move;
  *flags = d.flags;
  if (d.depth < depth) return false;
  const int s = ScoreFromSlot(d.score, ply);
  switch (d.bound) {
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
// The slot holding pos into *d; false when the lock does not match (root use).
// A move read from the table is only a candidate: the searches use it only
// when it matches a move they generated.
bool ReadHash(const Position* pos, HashData* d);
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
  const uint64_t meta = LoadWord(&e->meta);
  const uint8_t age = hashAge.load(std::memory_order_relaxed);
  if (MetaAge(meta) == age && MetaDepth(meta) > depth) return;
  PackHash(e, HashLock(key), move, ScoreToSlot(score, ply), (int16_t)depth, age, flags, bound);
}
