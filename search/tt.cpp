#include "search/tt.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

#include "board/position.h"
#include "eval/classic/pawns.h"

HashEntry* hashTable = nullptr;
int32_t hashEntries = 0;
std::atomic<uint8_t> hashAge{0};

static int32_t hashMegabytes = 0;

// Last resort when the heap gives nothing, not even the previous size:
// the smallest tables, so the engine always has somewhere to look.
static HashEntry spareHash[HASH_MIN_ENTRIES];

int32_t HashEntriesFor(int32_t megabytes) {
  double n = megabytes * 0.95 * 1048576.0 / 24.0;
  return n > 2147483647.0 ? 0 : (int32_t)n;
}

// The main table sits on 2 MB boundaries and asks for huge pages: a probe
// is mostly one cache miss, and small pages would add a TLB miss to it.
const size_t HUGE_PAGE = 2 * 1024 * 1024;

static HashEntry* AllocMainTable(int32_t entries) {
  size_t bytes = (size_t)entries * sizeof(HashEntry);
  bytes = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
  void* p = aligned_alloc(HUGE_PAGE, bytes);
  if (!p) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, bytes, MADV_HUGEPAGE);
#endif
  memset(p, 0, bytes);
  return (HashEntry*)p;
}

static void ReleaseTables() {
  if (hashTable != spareHash) free(hashTable);
  hashTable = nullptr;
  ReleasePawnTable();
}

// Obtains both tables zero-filled for a size; on failure nothing is kept.
static bool ObtainTables(int32_t megabytes) {
  int32_t nh = HashEntriesFor(megabytes);
  if (nh <= 0 || PawnEntriesFor(megabytes) <= 0) return false;
  HashEntry* h = AllocMainTable(nh);
  if (!h || !ResizePawnTable(megabytes)) {
    free(h);
    return false;
  }
  hashTable = h;
  hashEntries = nh;
  hashMegabytes = megabytes;
  return true;
}

static void UseSpareTables() {
  for (HashEntry& e : spareHash) e = HashEntry();
  hashTable = spareHash;
  hashEntries = HASH_MIN_ENTRIES;
  UseSparePawnTable();
  hashMegabytes = 1;
}

bool AllocHash() {
  ReleaseTables();
  if (ObtainTables(DEFAULT_HASH_MB)) return true;
  UseSpareTables();
  return false;
}

// Sizes below the smallest are raised to it; when the memory cannot be had,
// the previous size is taken again (or the smallest, failing that).
bool ResizeHash(int32_t megabytes) {
  if (megabytes < 1) megabytes = 1;
  int32_t previous = hashMegabytes > 0 ? hashMegabytes : 1;
  ReleaseTables();
  if (ObtainTables(megabytes)) return true;
  bool back = previous != megabytes && ObtainTables(previous);
  if (!back) UseSpareTables();
  return false;
}

int32_t HashMegabytes() { return hashMegabytes; }

int HashFullPermille() {
  const int n = hashEntries < 1000 ? hashEntries : 1000;
  const uint8_t age = hashAge.load(std::memory_order_relaxed);
  int used = 0;
  for (int i = 0; i < n; i++) {
    const uint64_t meta = LoadWord(&hashTable[i].meta);
    used += meta != 0 && MetaAge(meta) == age;
  }
  return n > 0 ? used * 1000 / n : 0;
}

bool ProbeHash(const Position* pos, int depth, int alpha, int beta, int ply,
               Move* move, int* flags, int* score) {
  return ProbeSlot(HashSlot(pos->hash), pos->hash, depth, alpha, beta, ply, move, flags, score);
}

bool ReadHash(const Position* pos, HashData* d) { return ReadSlot(HashSlot(pos->hash), pos->hash, d); }

void StoreHash(const Position* pos, int depth, int score, int ply, int flags,
               Move move, int bound) {
  StoreSlot(HashSlot(pos->hash), pos->hash, depth, score, ply, flags, move, bound);
}
