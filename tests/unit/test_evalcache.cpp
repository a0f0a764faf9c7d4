// The search's evaluation cache gives the evaluation's own scores: over move
// trees, for what the key leaves out, and against entries that share a key.
#include <gtest/gtest.h>

#include <string>

#include "board/position.h"
#include "eval/classic/evaluate.h"
#include "frontend/state.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "eval/classic/evalcache.h"
#include "search/tt.h"

namespace {

// A cache as the main thread's search uses it, with the game's pawn cache.
EvalCache* Cache() {
  static EvalCache cache;
  cache.pawns = &pawnCache;
  return &cache;
}

void NeedTables() {
  uciMode = true;
  if (!hashTable) AllocHash();
  uciMode = false;
}

// Every node twice: the first call may fill the slot, the second may hit it.
void Walk(Position* pos, int depth, int* checked) {
  const int windows[][2] = {{-50000, 50000}, {0, 1}, {-30, -29}};
  for (int pass = 0; pass < 2; pass++)
    for (const auto& w : windows) {
      char fen[FEN_BUFFER];
      ASSERT_EQ(EvaluateCached(Cache(), pos, w[0], w[1]), Evaluate(pos, w[0], w[1])) << GetFen(pos, fen);
      (*checked)++;
    }
  if (depth == 0) return;
  GenerateAll(pos, depth);
  const MoveList& ml = moveLists[depth];
  for (int i = 0; i < ml.moveCount; i++) {
    if (!MakeMove(pos, ml.entries[i].move)) continue;
    Walk(pos, depth - 1, checked);
    UnmakeMove(pos);
  }
}

TEST(EvalCache, AgreesWithTheEvaluationOverMoveTrees) {
  NeedTables();
  Position* pos = NewPosition();
  int checked = 0;
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
    ASSERT_EQ(SetFen(pos, fen), 1) << fen;
    Walk(pos, 3, &checked);
  }
  EXPECT_GT(checked, 100000);
  FreePosition(pos);
}

// Castling rights, the castled flags and the game's ply are not in the key,
// yet the evaluation reads them: positions differing only there keep apart.
TEST(EvalCache, WhatTheKeyLeavesOutIsToldApart) {
  NeedTables();
  struct {
    const char *first, *second;
  } pairs[] = {
    // The queen out early counts only in the first plies.
    {"rnb1kbnr/pppp1ppp/8/4p1q1/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 2 3",
     "rnb1kbnr/pppp1ppp/8/4p1q1/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 2 30"},
  };
  Position* a = NewPosition();
  Position* b = NewPosition();
  for (const auto& p : pairs) {
    ASSERT_EQ(SetFen(a, p.first), 1);
    ASSERT_EQ(SetFen(b, p.second), 1);
    ASSERT_EQ(a->hash, b->hash);
    ASSERT_NE(Evaluate(a, -50000, 50000), Evaluate(b, -50000, 50000)) << p.first;
    for (int round = 0; round < 2; round++) {
      EXPECT_EQ(EvaluateCached(Cache(), a, -50000, 50000), Evaluate(a, -50000, 50000)) << p.first;
      EXPECT_EQ(EvaluateCached(Cache(), b, -50000, 50000), Evaluate(b, -50000, 50000)) << p.second;
    }
  }
  FreePosition(a);
  FreePosition(b);
}

// A slot holding the position's key but other men (what a collision of the
// key's piece half looks like) is not taken for it; an exact one is.
TEST(EvalCache, AKeyMatchAloneIsNotEnough) {
  NeedTables();
  Position* pos = NewPosition();
  ASSERT_EQ(SetFen(pos, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"), 1);
  const int score = Evaluate(pos, -50000, 50000);
  const Bitboard occupied = ~pos->bitboards[0], white = pos->bitboards[14 + WHITE];
  const int FORGED = 12345;
  struct {
    const char* what;
    Bitboard occupied, white;
    uint16_t extra;
    int expect;
  } cases[] = {
    {"exact", occupied, white, EvalCacheExtra(pos), FORGED},
    {"other occupancy", occupied ^ (1ULL << 20), white, EvalCacheExtra(pos), score},
    {"other colours", occupied, white ^ (1ULL << 3), EvalCacheExtra(pos), score},
    {"other castling", occupied, white, (uint16_t)(EvalCacheExtra(pos) ^ CASTLE_WK), score},
    {"other ply", occupied, white, (uint16_t)(EvalCacheExtra(pos) ^ 0x100), score},
  };
  for (const auto& c : cases) {
    EvalCacheEntry* e = EvalCacheSlot(Cache(), pos->hash);
    *e = EvalCacheEntry{{pos->hash, c.occupied, c.white}, FORGED, c.extra};
    EXPECT_EQ(EvaluateCached(Cache(), pos, -50000, 50000), c.expect) << c.what;
  }
  FreePosition(pos);
}

}  // namespace
