// The parallel search: helpers counted in the totals and the node limit,
// the bench on one thread, the thread count's range, the clearing of every
// table, and the main table read and written from several threads at once
// (the ThreadSanitizer build runs these too).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "board/position.h"
#include "frontend/state.h"
#include "movegen/listed.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/search.h"
#include "search/style.h"
#include "search/tt.h"
#include "search/worker.h"
#include "tests/unit/searching.h"

namespace {

const char* MIDDLE_GAME = "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7";

int deepest = 0;
bool NoteDepth(const IterationInfo* info) {
  if (info->depth > deepest) deepest = info->depth;
  return false;
}
const SearchEvents NOTE_DEPTH = {nullptr, nullptr, nullptr, NoteDepth, nullptr, nullptr};

// A search in mode to a depth or a node count, on the fixture's position.
SearchResult Search(Position* pos, int mode, int depth, int64_t nodes = 0) {
  SearchLimits limits = LimitsFor(mode, INFINITE_TIME);
  limits.depth = depth;
  limits.nodes = nodes;
  return RunSearch(pos, &limits, &NOTE_DEPTH);
}

struct ThreadedSearch : ::testing::Test {
  Position pos;
  void SetUp() override {
    QuietInput();
    uciMode = true;  // no size lines
    ResizeHash(16);
    ClearAllSearchTables();
    searchOptions.multiPV = 1;
    ClearPosition(&pos);
    ASSERT_TRUE(SetFen(&pos, MIDDLE_GAME));
    deepest = 0;
  }
  void TearDown() override {
    SetSearchThreads(1);
    searchOptions.style = STYLE_CLASSIC;
  }
  int64_t Total() const { return SearchedNodes(); }
  int64_t MainOwn() const { return MainWorker()->nodes + MainWorker()->qnodes; }
};

struct StyleDepth {
  int style, depth;
};
const StyleDepth STYLES[] = {{STYLE_CLASSIC, 7}, {STYLE_MODERN, 11}};

// To a fixed depth with four threads: a legal answer at that depth, and the
// helpers' nodes in the total (with one thread the total is its own).
TEST_F(ThreadedSearch, ThreadsSearchToDepthAndCountTheirNodes) {
  for (const StyleDepth& c : STYLES) {
    for (int threads : {1, 4}) {
      SetUp();
      searchOptions.style = c.style;
      SetSearchThreads(threads);
      const Move best = Search(&pos, MODE_THINK, c.depth).best;
      EXPECT_TRUE(IsListedMove(&pos, best)) << c.style << " " << threads;
      EXPECT_EQ(deepest, c.depth) << c.style << " " << threads;
      EXPECT_EQ(searchShared.stop, STOP_NONE);
      if (threads == 1)
        EXPECT_EQ(Total(), MainOwn()) << c.style;
      else
        EXPECT_GT(Total(), MainOwn()) << c.style;
    }
  }
}

// "go nodes" counts every thread and ends close to the limit.
TEST_F(ThreadedSearch, NodeLimitIsTheSumOverThreads) {
  const int64_t LIMIT = 300000;
  for (const StyleDepth& c : STYLES) {
    SetUp();
    searchOptions.style = c.style;
    SetSearchThreads(4);
    const Move best = Search(&pos, MODE_THINK, 0, LIMIT).best;
    EXPECT_TRUE(IsListedMove(&pos, best)) << c.style;
    EXPECT_GE(Total(), LIMIT) << c.style;
    // Each thread hands its count over every 1024 nodes and sees the stop
    // within a few more; on a machine with more threads than free cores a
    // thread may search well past that before it runs again.
    EXPECT_LE(Total(), LIMIT + LIMIT / 4) << c.style;
    EXPECT_LT(MainOwn(), LIMIT) << c.style;
  }
}

// The bench's node count is the signature: one thread whatever the setting.
TEST_F(ThreadedSearch, BenchSearchesOnOneThread) {
  int64_t nodes[2];
  for (int i = 0; i < 2; i++) {
    SetUp();
    SetSearchThreads(i == 0 ? 1 : 4);
    Search(&pos, MODE_BENCH, 6);
    nodes[i] = Total();
    EXPECT_EQ(Total(), MainOwn());
  }
  EXPECT_EQ(nodes[0], nodes[1]);
}

TEST(ThreadCount, HeldToItsRange) {
  const int most = MaxSearchThreads();
  EXPECT_GE(most, 64);
  EXPECT_GE(most, (int)std::thread::hardware_concurrency());
  const struct {
    int set, want;
  } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {7, 7}, {most, most}, {most + 1, most}, {1 << 30, most}};
  for (const auto& c : cases) {
    SetSearchThreads(c.set);
    EXPECT_EQ(SearchThreads(), c.want) << c.set;
  }
  SetSearchThreads(1);
}

// Clear Hash: the main table, killers, history and caches all forgotten, so
// the next search is the one a fresh engine makes.
TEST_F(ThreadedSearch, ClearAllSearchTablesForgetsEverything) {
  int64_t nodes[2];
  for (int i = 0; i < 2; i++) {
    SetSearchThreads(3);
    Search(&pos, MODE_THINK, 6);
    HashData d;
    EXPECT_TRUE(ReadHash(&pos, &d));
    ClearAllSearchTables();
    EXPECT_FALSE(ReadHash(&pos, &d));
    const SearchWorker* t = MainWorker();
    for (int p = 0; p < 14; p++)
      for (int s = 0; s < 64; s++) ASSERT_EQ(t->classic.history[p][s], 0);
    for (const EvalCacheEntry& e : t->classic.evals.slots)
      ASSERT_EQ(e.placement.key | e.placement.occupied, 0u);
    SetSearchThreads(1);
    Search(&pos, MODE_BENCH, 6);
    nodes[i] = Total();
    ClearAllSearchTables();
  }
  EXPECT_EQ(nodes[0], nodes[1]);
}

// Writers race on the slots of a few keys while readers probe them: every
// entry a reader trusts is one some writer stored whole.
TEST(SharedTable, TornEntriesAreNeverTrusted) {
  uciMode = true;
  ResizeHash(1);
  hashAge = 1;
  const uint64_t BASE = 0x9E3779B97F4A7C15ULL;
  const int KEYS = 2, WRITERS = 3, READERS = 2, ROUNDS = 1000000;
  std::atomic<int> trusted{0}, torn{0}, waiting{WRITERS + READERS}, writing{WRITERS};
  // All start together, so that they overlap.
  auto together = [&] {
    waiting--;
    while (waiting.load() > 0) std::this_thread::yield();
  };
  std::vector<std::thread> threads;
  for (int w = 0; w < WRITERS; w++)
    threads.emplace_back([=, &together, &writing] {
      together();
      for (int i = 0; i < ROUNDS; i++) {
        const uint64_t key = BASE + (uint64_t)((i + w) % KEYS);
        // Everything stored follows from the lock and the round.
        const int round = i & 0x3FFF;
        const Move move = (Move)(HashLock(key) ^ (uint32_t)round);
        StoreSlot(HashSlot(key), key, 16, round, 0, round & 3, move, HASH_EXACT);
      }
      writing--;
    });
  for (int r = 0; r < READERS; r++)
    threads.emplace_back([&, r] {
      together();
      // On a loaded machine the writers may not have run yet: read on until
      // they are done, so that some probes see what they stored.
      for (int i = 0; i < ROUNDS || writing.load() > 0; i++) {
        const uint64_t key = BASE + (uint64_t)((i + r) % KEYS);
        Move move;
        int flags, score;
        if (!ProbeSlot(HashSlot(key), key, 16, -1, 1 << 20, 0, &move, &flags, &score)) continue;
        trusted++;
        if (move != (Move)(HashLock(key) ^ (uint32_t)score) || flags != (score & 3)) torn++;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_GT(trusted.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  ClearAllSearchTables();
}

}  // namespace
