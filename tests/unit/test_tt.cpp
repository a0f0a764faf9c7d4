// Main hash: sizing and its size lines, mate-score storage, replacement.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "board/position.h"
#include "search/score.h"
#include "eval/classic/pawns.h"
#include "frontend/options.h"
#include "frontend/state.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "search/tt.h"

namespace {

// The table's entry for pos, unpacked, when its lock matches.
std::optional<HashData> Slot(const Position* pos) {
  HashData d;
  if (!ReadHash(pos, &d)) return std::nullopt;
  return d;
}

std::string Resize(int megabytes) {
  testing::internal::CaptureStdout();
  ResizeHashTables(megabytes);
  return testing::internal::GetCapturedStdout();
}

// Each test gets its own empty position with a fixed key, so its stores and reads meet in one
// known slot. The tables and hashAge are global and outlive a test: SetUp allocates only when
// there is no table yet, so tests that need a certain size or generation set it themselves.
struct HashTest : testing::Test {
  Position* pos = nullptr;
  void SetUp() override {
    uciMode = false;
    if (!hashTable) AllocHash();
    pos = NewPosition();
    ClearPosition(pos);
    pos->hash = 0x123456789ABCDEF0ULL;
  }
  void TearDown() override {
    FreePosition(pos);
    // Runs after a failed ASSERT too, so a test that stopped early in UCI mode does not silence
    // the size lines of the next one.
    uciMode = false;
  }
};

TEST_F(HashTest, SizesAndLines) {
  struct {
    int mb;
    int32_t main, pawn;
    const char* lines;
  } cases[] = {
    {1, 41506, 312,
     "main hash:    41506 nodes = 0.95 MB\npawn hash:      312 nodes = 0.05 MB\n"},
    {32, 1328196, 9986,
     "main hash:  1328196 nodes = 30.40 MB\npawn hash:     9986 nodes = 1.60 MB\n"},
    {1024, 42502280, 319566,
     "main hash: 42502280 nodes = 972.80 MB\npawn hash:   319566 nodes = 51.20 MB\n"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Resize(c.mb), c.lines) << c.mb;
    EXPECT_EQ(hashEntries, c.main) << c.mb;
    EXPECT_EQ(pawnCache.entries, c.pawn) << c.mb;
    EXPECT_EQ(HashMegabytes(), c.mb);
    // Fresh tables: zero slots, and the pawnless structure cannot match slot 0.
    const HashEntry& last = hashTable[hashEntries - 1];
    EXPECT_EQ(last.check | last.data | last.meta, 0u);
    EXPECT_EQ(pawnCache.table[0].key, 1u);
    EXPECT_EQ(pawnCache.table[pawnCache.entries - 1].key, 0u);
  }
  uciMode = true;
  EXPECT_EQ(Resize(32), "");
  EXPECT_EQ(hashEntries, 1328196);
}

TEST_F(HashTest, UnusableSizesNeverGiveEmptyTables) {
  Resize(32);
  for (int mb : {0, -1, -2147483647 - 1}) {
    Resize(mb);
    EXPECT_EQ(hashEntries, HASH_MIN_ENTRIES) << mb;
    EXPECT_EQ(pawnCache.entries, PAWN_MIN_ENTRIES) << mb;
  }
  // Far beyond what can be counted or had: the previous size stays, said once.
  Resize(32);
  for (int mb : {2147483647, 1 << 20}) {
    std::string out = Resize(mb);
    EXPECT_EQ(out, "hash: not enough memory for " + std::to_string(mb) +
                       " MB, using 32 MB\n"
                       "main hash:  1328196 nodes = 30.40 MB\npawn hash:     9986 nodes = 1.60 MB\n");
    EXPECT_EQ(hashEntries, 1328196);
    EXPECT_EQ(pawnCache.table[0].key, 1u);
  }
  StoreHash(pos, 16, 7, 0, 0, 0x1234, HASH_EXACT);
  ASSERT_TRUE(Slot(pos));
  uciMode = true;
  EXPECT_EQ(Resize(1 << 20), "info string hash: not enough memory for 1048576 MB, using 32 MB\n");
}

// The heap refusing a size that can be counted: run in a child process whose
// address space is capped a little above what it already uses.
TEST_F(HashTest, MemoryRefusedKeepsThePreviousSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs an uncapped address space";
#endif
  Resize(32);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  fflush(stdout);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], 1);
    long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (!statm || fscanf(statm, "%ld", &pages) != 1) _exit(2);
    fclose(statm);
    rlim_t cap = (rlim_t)pages * sysconf(_SC_PAGESIZE) + (256u << 20);
    struct rlimit limit = {cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    ResizeHashTables(1024);
    StoreHash(pos, 16, 9, 0, 0, 0x55, HASH_EXACT);
    bool ok = hashEntries == 1328196 && pawnCache.entries == 9986 && pawnCache.table[0].key == 1 &&
              Slot(pos) && Slot(pos)->move == 0x55;
    fflush(stdout);
    _exit(ok ? 0 : 1);
  }
  close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, (size_t)n);
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(text, "hash: not enough memory for 1024 MB, using 32 MB\n"
                  "main hash:  1328196 nodes = 30.40 MB\npawn hash:     9986 nodes = 1.60 MB\n");
}

TEST_F(HashTest, MateScoresCountFromTheSlot) {
  Move m;
  int flags, score;
  hashAge = 3;
  StoreHash(pos, 32, 32760, 5, FLAG_MATE_THREAT, 0x1234, HASH_EXACT);
  const std::optional<HashData> e = Slot(pos);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->score, 32765);
  ASSERT_TRUE(ProbeHash(pos, 32, -50000, 50000, 9, &m, &flags, &score));
  EXPECT_EQ(score, 32756);
  EXPECT_EQ(m, 0x1234u);
  EXPECT_EQ(flags, FLAG_MATE_THREAT);

  hashAge++;
  StoreHash(pos, 32, -32760, 5, 0, 0, HASH_EXACT);
  EXPECT_EQ(Slot(pos)->score, -32765);
  ASSERT_TRUE(ProbeHash(pos, 32, -50000, 50000, 9, &m, &flags, &score));
  EXPECT_EQ(score, -32756);

  // Just inside the mate range, and ordinary scores, unchanged.
  hashAge++;
  StoreHash(pos, 32, MATE_BOUND, 5, 0, 0, HASH_EXACT);
  EXPECT_EQ(Slot(pos)->score, MATE_BOUND);
  hashAge++;
  StoreHash(pos, 32, MATE_BOUND + 1, 5, 0, 0, HASH_EXACT);
  EXPECT_EQ(Slot(pos)->score, MATE_BOUND + 6);

  // Bounds hold mates from their own node too: a mate in three plies from
  // a node at ply 4, read at ply 9, is a mate in twelve from the root.
  hashAge++;
  StoreHash(pos, 32, MATE - 7, 4, 0, 0, HASH_BETA);
  EXPECT_EQ(Slot(pos)->score, MATE - 3);
  EXPECT_TRUE(ProbeHash(pos, 32, 0, MATE - 12, 9, &m, &flags, &score));
  EXPECT_EQ(score, MATE - 12);
  EXPECT_FALSE(ProbeHash(pos, 32, 0, MATE - 11, 9, &m, &flags, &score));
  hashAge++;
  StoreHash(pos, 32, 7 - MATE, 4, 0, 0, HASH_ALPHA);
  EXPECT_EQ(Slot(pos)->score, 3 - MATE);
  EXPECT_TRUE(ProbeHash(pos, 32, 12 - MATE, 0, 9, &m, &flags, &score));
  EXPECT_EQ(score, 12 - MATE);
  EXPECT_FALSE(ProbeHash(pos, 32, 11 - MATE, 0, 9, &m, &flags, &score));
}

TEST_F(HashTest, ProbeDepthAndLock) {
  Move m;
  int flags, score;
  hashAge = 10;
  StoreHash(pos, 48, 100, 0, FLAG_SINGLE_REPLY, 0x777, HASH_EXACT);
  // Too shallow: the move and flags still come back, no score.
  EXPECT_FALSE(ProbeHash(pos, 64, -50000, 50000, 0, &m, &flags, &score));
  EXPECT_EQ(m, 0x777u);
  EXPECT_EQ(flags, FLAG_SINGLE_REPLY);
  EXPECT_TRUE(ProbeHash(pos, 48, -50000, 50000, 0, &m, &flags, &score));
  EXPECT_EQ(score, 100);
  // Same slot, other lock: a miss.
  Position* other = NewPosition();
  ClearPosition(other);
  other->hash = pos->hash + (uint64_t)hashEntries;
  EXPECT_FALSE(ProbeHash(other, 0, -50000, 50000, 0, &m, &flags, &score));
  EXPECT_EQ(m, 0u);
  EXPECT_EQ(flags, 0);
  EXPECT_FALSE(Slot(other));
  FreePosition(other);
  // Within the window, bounds do not end the node.
  hashAge++;
  StoreHash(pos, 16, 100, 0, 0, 0, HASH_ALPHA);
  EXPECT_FALSE(ProbeHash(pos, 16, 99, 200, 0, &m, &flags, &score));
  EXPECT_TRUE(ProbeHash(pos, 16, 100, 200, 0, &m, &flags, &score));
  EXPECT_EQ(score, 100);
}

TEST_F(HashTest, ReplacementByAgeAndDepth) {
  hashAge = 200;
  StoreHash(pos, 64, 1, 0, 0, 0, HASH_EXACT);
  StoreHash(pos, 48, 2, 0, 0, 0, HASH_EXACT);
  EXPECT_EQ(Slot(pos)->score, 1) << "shallower store of the same generation";
  StoreHash(pos, 64, 3, 0, 0, 0, HASH_EXACT);
  EXPECT_EQ(Slot(pos)->score, 3) << "equal depth overwrites";
  hashAge++;
  StoreHash(pos, -16, 4, 0, 0, 0, HASH_BETA);
  EXPECT_EQ(Slot(pos)->score, 4) << "an older generation always yields";
  EXPECT_EQ(Slot(pos)->depth, -16);
  EXPECT_EQ(Slot(pos)->age, 201);
  // 256 generations later the slot looks current again: depth decides.
  hashAge = 201;
  StoreHash(pos, 32, 5, 0, 0, 0, HASH_EXACT);
  for (int i = 0; i < 256; i++) hashAge++;
  StoreHash(pos, 16, 6, 0, 0, 0, HASH_EXACT);
  EXPECT_EQ(Slot(pos)->score, 5);
  hashAge++;
  StoreHash(pos, 16, 6, 0, 0, 0, HASH_EXACT);
  EXPECT_EQ(Slot(pos)->score, 6);
}

// The key a move will give, read from the move word for the prefetch, is
// the key making the move gives: for quiet moves, captures and promotions
// of both colours (castling and en passant are left out of the hint).
TEST(KeyAfterMove, MatchesTheKeyOfTheMadeMove) {
  struct {
    const char* fen;
    int captures, promotions;  // at least this many of each are checked
  } cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 8, 0},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 b kq - 0 1", 5, 8},
    {"1r2k3/P7/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 8},
  };
  Position* pos = NewPosition();
  for (const auto& c : cases) {
    ASSERT_TRUE(SetFen(pos, c.fen)) << c.fen;
    GenerateAll(pos, 1);
    const MoveList& list = moveLists[1];
    int plain = 0, captures = 0, promotions = 0;
    for (int i = 0; i < list.moveCount; i++) {
      const Move m = list.entries[i].move;
      const int piece = MovePiece(m);
      const int step = MoveTo(m) - MoveFrom(m);
      const bool castling = Kind(piece) == KING && (step == 2 || step == -2);
      const bool enPassant = Kind(piece) == PAWN && MoveTo(m) == pos->ep;
      if (castling || enPassant) continue;
      const uint64_t expected = KeyAfter(pos, m);
      if (!MakeMove(pos, m)) continue;
      // A double step's new en-passant file is the one term the hint leaves out.
      EXPECT_EQ(pos->hash ^ EP_KEY[pos->epkey], expected) << c.fen << " move " << i;
      UnmakeMove(pos);
      if (MovePromotion(m)) promotions++;
      else if (MoveCaptured(m)) captures++;
      else plain++;
    }
    EXPECT_GT(plain, 0) << c.fen;
    EXPECT_GE(captures, c.captures) << c.fen;
    EXPECT_GE(promotions, c.promotions) << c.fen;
  }
  FreePosition(pos);
}

}  // namespace
