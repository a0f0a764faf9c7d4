// The keys over millions of positions from random games: no two different
// positions share one, and the table's slot and lock are independent bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "search/tt.h"
#include "tests/unit/xorshift.h"

namespace {

struct Seen {
  uint64_t key;
  uint64_t shape;  // another hash of the same position, from its fields
  bool operator<(const Seen& o) const { return key != o.key ? key < o.key : shape < o.shape; }
  bool operator==(const Seen& o) const { return key == o.key && shape == o.shape; }
};

// FNV-1a over what makes a position: placement, side, rights and a possible
// en-passant capture.
uint64_t Shape(const Position* pos) {
  uint64_t h = 0xcbf29ce484222325ULL;
  auto add = [&h](uint8_t b) { h = (h ^ b) * 0x100000001b3ULL; };
  for (int s = 0; s < 64; s++) add(pos->board[s]);
  add(pos->side);
  add(pos->castling & 15);
  add(EpCapturePossible(pos) ? pos->ep : 64);
  return h;
}

std::vector<Seen> RandomGamePositions(size_t count) {
  const char* starts[] = {
      START_FEN,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1",
      "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
      "rnbqkbnr/8/8/8/8/8/8/RNBQKBNR w KQkq - 0 1",
  };
  XorShift rng{0x9E3779B97F4A7C15ULL};
  std::vector<Seen> seen;
  seen.reserve(count);
  Position* pos = NewPosition();
  size_t game = 0;
  while (seen.size() < count) {
    SetFen(pos, starts[game++ % 5]);
    for (int ply = 0; ply < 400 && seen.size() < count; ply++) {
      if (pos->undo_count > 500) pos->undo_count = 0;
      GenerateAll(pos, 1);
      const MoveList& list = moveLists[1];
      Move legal[256];
      int n = 0;
      for (int i = 0; i < list.moveCount; i++) {
        if (!MakeMove(pos, list.entries[i].move)) continue;
        UnmakeMove(pos);
        legal[n++] = list.entries[i].move;
      }
      if (n == 0) break;
      MakeMove(pos, legal[rng.Next() % n]);
      seen.push_back({pos->hash, Shape(pos)});
    }
  }
  FreePosition(pos);
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  return seen;
}

TEST(Keys, MillionsOfPositionsFromRandomGames) {
  const std::vector<Seen> seen = RandomGamePositions(3000000);
  ASSERT_GT(seen.size(), 2000000u);

  // Sorted by key: two different positions with one key would lie together.
  int shared = 0;
  for (size_t i = 1; i < seen.size(); i++) shared += seen[i].key == seen[i - 1].key;
  EXPECT_EQ(shared, 0);

  // Positions that share a slot share a lock as often as chance says, at
  // every table size: 1 MB, 32 MB and 1 GB.
  for (int megabytes : {1, 32, 1024}) {
    const uint64_t entries = (uint64_t)HashEntriesFor(megabytes);
    std::vector<std::pair<uint64_t, uint32_t>> slots;
    slots.reserve(seen.size());
    for (const Seen& s : seen) slots.push_back({HashIndex(s.key, entries), HashLock(s.key)});
    std::sort(slots.begin(), slots.end());
    double pairs = 0;
    int locks = 0;
    size_t run = 1;
    for (size_t i = 1; i <= slots.size(); i++) {
      if (i < slots.size() && slots[i].first == slots[i - 1].first) {
        run++;
        locks += slots[i] == slots[i - 1];
        continue;
      }
      pairs += run * (run - 1) / 2.0;
      run = 1;
    }
    const double expected = pairs / 4294967296.0;
    EXPECT_GT(pairs, 1000.0) << megabytes << " MB: the table is not filled enough to tell";
    EXPECT_LE(locks, expected + 4 * std::sqrt(expected) + 3) << megabytes << " MB, " << pairs
                                                             << " pairs in a slot";
  }
}

}  // namespace
