// The modern search: exchange evaluation, its use of the main table, and
// mates, draws and tactics found through the shared driver.
#include <gtest/gtest.h>

#include <string>

#include "board/position.h"
#include "eval/nnue/nnue.h"
#include "frontend/state.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "search/modern/see.h"
#include "search/modern/table.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/search.h"
#include "search/style.h"
#include "search/worker.h"
#include "tests/unit/mate_proof.h"
#include "tests/unit/searching.h"

namespace {

// The embedded net loaded, for the searches that evaluate with it.
void LoadNet() {
  char message[NET_MESSAGE_SIZE];
  ASSERT_TRUE(InitNnue(message)) << message;
}

// A modern search from fresh tables to depth or, with depth 0, to a node
// budget; the last finished iteration's score.
int ModernSearchTo(Position* pos, int depth, int64_t nodes, Move* best) {
  QuietInput();
  uciMode = true;
  ResizeHash(4);
  searchOptions.multiPV = 1;
  searchOptions.style = STYLE_MODERN;
  const int score = depth > 0 ? SearchToDepth(pos, depth, best) : SearchToNodes(pos, nodes, best);
  searchOptions.style = STYLE_CLASSIC;
  return score;
}

int ModernToDepth(Position* pos, int depth, Move* best) { return ModernSearchTo(pos, depth, 0, best); }

TEST(Exchange, BalancesOfCapturesAndQuietMoves) {
  struct Case {
    const char* fen;
    const char* move;
    int threshold;
    bool expected;
  } cases[] = {
      // A free rook; a rook defended by a pawn costs the rook.
      {"4k3/8/8/3r4/8/8/8/3RK3 w - - 0 1", "d1d5", 600, true},
      {"4k3/8/4p3/3r4/8/8/8/3RK3 w - - 0 1", "d1d5", 1, false},
      {"4k3/8/4p3/3r4/8/8/8/3RK3 w - - 0 1", "d1d5", 0, true},
      // Pawn takes knight defended by a pawn: a knight for a pawn.
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 300, true},
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 301, false},
      // Queen takes a defended pawn: loses the queen for a pawn.
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 0, false},
      // Rooks doubled behind each other: the rear one joins through the front one.
      {"3rk3/3r4/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 0, false},
      {"4k3/3r4/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 100, true},
      // A quiet move onto a square a pawn guards loses the piece.
      {"4k3/8/2p5/8/8/8/8/3QK3 w - - 0 1", "d1d5", 0, false},
      {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d5", 0, true},
      // En passant wins a pawn; the taken pawn's square opens the file.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100, true},
      // The king may not take a defended piece.
      {"4k3/8/8/8/8/5q2/4r3/4K3 w - - 0 1", "e1e2", 1, false},
      {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2", 600, true},
      // A promotion that is taken back wins nothing beyond the pawn's loss.
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 0, false},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 600, true},
  };
  for (const Case& c : cases) {
    Position pos;
    ClearPosition(&pos);
    ASSERT_TRUE(SetFen(&pos, c.fen)) << c.fen;
    EXPECT_EQ(SeeAtLeast(&pos, FindMove(&pos, c.move), c.threshold), c.expected)
        << c.fen << " " << c.move << " >= " << c.threshold;
  }
}

TEST(ModernTable, BoundsKeepTheirMateDistanceFromTheirOwnPosition) {
  QuietInput();
  uciMode = true;
  ResizeHash(4);
  const uint64_t key = 0x123456789ABCDEFULL;
  // A lower bound "mate in 5 plies from the root" stored at ply 3 reads as
  // mate in 4 plies from ply 4, and in 2 from the node's own position.
  ModernStore(key, 4 * ONE_PLY, MATE - 5, 3, 0, HASH_BETA);
  TableHit hit;
  ASSERT_TRUE(ModernProbe(key, 4, &hit));
  EXPECT_EQ(hit.score, MATE - 6);
  EXPECT_EQ(hit.bound, HASH_BETA);
  ASSERT_TRUE(ModernProbe(key, 0, &hit));
  EXPECT_EQ(hit.score, MATE - 2);
  ModernStore(key, 4 * ONE_PLY, -(MATE - 7), 2, 0, HASH_ALPHA);
  ASSERT_TRUE(ModernProbe(key, 6, &hit));
  EXPECT_EQ(hit.score, -(MATE - 11));
  EXPECT_FALSE(ModernProbe(key ^ 1, 0, &hit));
  // A deep entry of this search survives a shallow bound, and keeps its move.
  const Move m = MakeMoveWord(E2, E4, WP, 0, 0);
  ModernStore(key, 9 * ONE_PLY, 30, 0, m, HASH_BETA);
  ModernStore(key, 2 * ONE_PLY, -40, 0, 0, HASH_ALPHA);
  ASSERT_TRUE(ModernProbe(key, 0, &hit));
  EXPECT_EQ(hit.depth, 9 * ONE_PLY);
  ModernStore(key, 8 * ONE_PLY, 20, 0, 0, HASH_EXACT);
  ASSERT_TRUE(ModernProbe(key, 0, &hit));
  EXPECT_EQ(hit.score, 20);
  EXPECT_EQ(hit.move, m);
}

TEST(ModernSearch, MatesDrawsAndTacticsAtFixedDepth) {
  struct Case {
    const char* fen;
    const char* moves;  // any of these, separated by blanks; "" for no move
    int depth;
    int score;          // exact, or 1 for a pawn or more
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 4, MATE - 1},
      {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", 4, MATE - 1},
      {"6rk/6pp/7N/8/8/8/8/6K1 w - - 0 1", "h6f7", 4, MATE - 1},
      // Mates in two by a quiet move, found at the fewest plies they need:
      // the quiet mating check at the horizon's edge is no late move to skip.
      {"3k4/8/4K3/8/8/8/8/7R w - - 0 1", "h1c1", 3, MATE - 3},
      {"3k4/8/4K3/8/8/8/8/7R w - - 0 1", "h1c1", 10, MATE - 3},
      {"7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", "b1b7 a2a7", 3, MATE - 3},
      // Mate on the hundredth half-move is mate; the rook's mate in two
      // would come a half-move too late, and checks lead to nothing more.
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 80", "a1a8", 4, MATE - 1},
      // Every move keeps the rook and draws: "*" is any move.
      {"3k4/8/4K3/8/8/8/8/7R w - - 98 80", "*", 6, 0},
      // Stalemate and mate at the root: no move.
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", 3, 0},
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "", 3, -MATE},
      // Winning captures.
      {"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "d1d5", 6, 1},
      {"4k3/2q5/8/1N6/8/8/4P3/4K3 w - - 0 1", "b5c7", 6, 1},
      // The fork wins the queen, but a knight alone cannot mate.
      {"4k3/2q5/8/1N6/8/8/8/4K3 w - - 0 1", "b5c7", 6, 0},
      {"rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1", "f3e5", 10, 1},
      // A perpetual check saves the side a queen down.
      {"6k1/5p1p/8/6Q1/8/8/qq6/7K w - - 0 1", "g5d8 g5e7", 8, 0},
  };
  // With the network and with the hand-written evaluation.
  LoadNet();
  for (int net = 1; net >= 0; net--) {
    searchOptions.useNet = net;
    for (const Case& c : cases) {
      Position pos;
      ClearPosition(&pos);
      ASSERT_TRUE(SetFen(&pos, c.fen)) << c.fen;
      Move best;
      int s = ModernToDepth(&pos, c.depth, &best);
      EXPECT_EQ(MainWorker()->modern.useNet, net == 1);
      std::string allowed = std::string(" ") + c.moves + " ";
      if (c.moves[0] == '\0')
        EXPECT_EQ(best, 0u) << c.fen;
      else if (c.moves[0] == '*')
        EXPECT_NE(best, 0u) << c.fen;
      else
        EXPECT_NE(allowed.find(" " + Coord(best) + " "), std::string::npos)
            << c.fen << " played " << Coord(best) << ", net " << net;
      // 1: a win of material (a pawn at least).
      if (c.score == 1)
        EXPECT_GT(s, 25) << c.fen << ", net " << net;
      else
        EXPECT_EQ(s, c.score) << c.fen << ", net " << net;
    }
  }
  searchOptions.useNet = 1;
}

// Every evaluation of a search with the net compares the lazily updated
// accumulator with a refresh of the position (an assertion): searches
// through castling, en passant, promotions, null moves and quiescence.
TEST(ModernSearch, NetAccumulatorStaysExactThroughASearch) {
#ifdef NDEBUG
  GTEST_SKIP() << "the comparison is an assertion: it runs in the builds that keep them";
#endif
  LoadNet();
  searchOptions.useNet = 1;
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  for (const char* fen : fens) {
    Position pos;
    ClearPosition(&pos);
    ASSERT_TRUE(SetFen(&pos, fen)) << fen;
    Move best;
    ModernToDepth(&pos, 7, &best);
    EXPECT_TRUE(MainWorker()->modern.useNet) << fen;
    EXPECT_NE(best, 0u) << fen;
  }
}

TEST(ModernSearch, ReportsTheShortestMateOfRealGames) {
  // Positions of games of Stockfish against Toga II, the distance in moves
  // proven here by the exact search. Stockfish's deep search is only a
  // bound: where it differs its figure is named.
  struct Case {
    const char* fen;
    int moves;
  } cases[] = {
      {"8/7p/1p1p2p1/p1p5/PPP1p3/4PkbK/8/8 b - - 0 56", 2},
      {"6rk/R5p1/6Qp/4P2P/2P4P/8/1P6/5K2 w - - 3 49", 2},
      // A quiet first move; the search once found no mate here at all.
      {"2rrk3/8/3p2p1/1R4Bp/2P1P3/7B/3P2PP/5RK1 w - - 0 37", 3},
      {"2R5/6pk/6rp/3p1Q2/P4pP1/8/NP5P/7K w - - 2 40", 3},  // Stockfish: 4
      {"6r1/R4Qpk/7p/4P2P/2P4P/8/1P6/5K2 w - - 1 48", 3},   // Stockfish: 5
      {"5rk1/6pp/1p2p3/p6P/P1P1n3/3r4/4K2P/8 b - - 3 35", 3},
      {"8/pp4k1/5p1p/b1p5/4Q3/P1B4P/1P6/7K w - - 1 38", 4},
      {"2k5/5Q2/8/1n5p/1B6/4P3/P2P1PPP/5RK1 w - - 1 35", 4},  // Stockfish: 5
      {"7k/6pp/8/8/1qB5/p4P1K/8/4r3 b - - 1 57", 4},          // Stockfish: 5
      {"4k3/p5Rp/1p3p1B/3b1PP1/6r1/3np3/P1r1P2K/4R3 b - - 5 40", 4},
      {"8/3k4/1P6/6R1/4B3/p3K3/P4PPP/8 w - - 1 37", 5},
      // A mate by promotion.
      {"8/4k3/7K/4bp2/5P2/8/3p4/8 b - - 1 55", 5},
  };
  // Three times the nodes the hardest of them needs, or more.
  const int64_t BUDGET = 600000;
  LoadNet();
  for (const Case& c : cases) {
    Position pos;
    ClearPosition(&pos);
    ASSERT_TRUE(SetFen(&pos, c.fen)) << c.fen;
    EXPECT_EQ(ShortestMate(&pos, c.moves), c.moves) << c.fen;
    Move best;
    const int s = ModernSearchTo(&pos, 0, BUDGET, &best);
    EXPECT_EQ(s, MATE - (2 * c.moves - 1)) << c.fen << " played " << Coord(best);
  }
}

TEST(ModernSearch, HugeMaterialStaysShortOfMateScoresAndTheWindow) {
  Position pos;
  ClearPosition(&pos);
  ASSERT_TRUE(SetFen(&pos, "rr1bqkbQ/5p2/pppbBbqq/qqqqqqqq/qqqqqqqq/qqqqqqqq/qqqqqqQq/qqqqqqqq b - - 0 1"));
  Move best;
  // A search that failed high at the window's edge would repeat its depth
  // for ever; the network's output is not bounded either.
  LoadNet();
  for (int net = 1; net >= 0; net--) {
    searchOptions.useNet = net;
    for (int d = 1; d <= 3; d++) {
      int s = ModernToDepth(&pos, d, &best);
      EXPECT_LT(s, INFINITE_SCORE) << "depth " << d << ", net " << net;
      EXPECT_GT(s, -INFINITE_SCORE) << "depth " << d << ", net " << net;
    }
  }
  searchOptions.useNet = 1;
}

}  // namespace
