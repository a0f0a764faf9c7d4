// Search behaviour on small positions: scores of mates, draws and stalemates
// below the root, null move and its hints, extensions, the reduction and its
// re-search, ordering, and a table of tactics solved at fixed depth.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/classic/evaluate.h"
#include "frontend/state.h"
#include "movegen/movegen.h"
#include "search/classic/alphabeta.h"
#include "search/classic/classic.h"
#include "search/classic/ordering.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/search.h"
#include "search/worker.h"
#include "movegen/movelist.h"
#include "tests/unit/searching.h"

namespace {

// The table's entry for pos, unpacked, when its lock matches.
std::optional<HashData> Slot(const Position* pos) {
  HashData d;
  if (!ReadHash(pos, &d)) return std::nullopt;
  return d;
}

// The record the searches below run on.
SearchWorker* T() { return MainWorker(); }

// The main worker as a search without limits leaves it before its first
// iteration, for the search functions called directly.
void StartWorker(int iterDepth) {
  static const SearchLimits NO_LIMITS = LimitsFor(MODE_ANALYZE, INFINITE_TIME);
  searchShared.stop = STOP_NONE;
  T()->limits = &NO_LIMITS;
  T()->events = nullptr;
  T()->nodes = T()->qnodes = 0;
  T()->rootDepth = iterDepth;
}

// Empty tables and counters, as at the start of a search.
void FreshSearch(int iterDepth) {
  QuietInput();
  uciMode = true;  // no hash-size lines, no console report
  ResizeHash(4);
  StartClassic(T());
  searchOptions.multiPV = 1;
  StartWorker(iterDepth);
}

struct Board {
  Position pos;
  explicit Board(const char* fen) {
    ClearPosition(&pos);
    EXPECT_TRUE(SetFen(&pos, fen)) << fen;
  }
  Move Find(const char* coord) { return FindMove(&pos, coord); }
  void Play(const char* coord) { ASSERT_TRUE(MakeMove(&pos, Find(coord))) << coord; }
};

TEST(SearchScores, MatesStalemateAndTheFiftyMoveRule) {
  struct Case {
    const char* fen;
    int ply;
    int expected;
  } cases[] = {
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 3, 3 - MATE},    // mated
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 1, 1 - MATE},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3, 0},              // stalemate
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 100 80", 1, 1 - MATE},  // a mate beats fifty moves
      {"R6k/7p/8/8/8/8/8/6K1 b - - 100 80", 1, 0},           // in check, not mated: a draw
      {"6k1/5ppp/8/8/8/8/8/R5K1 b - - 100 80", 1, 0},
      {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 99 80", 1, 1 - MATE},
  };
  for (const Case& c : cases) {
    FreshSearch(4);
    Board b(c.fen);
    EXPECT_EQ(AlphaBeta(T(), &b.pos, -INFINITE_SCORE, INFINITE_SCORE, 2 * ONE_PLY, c.ply, false),
              c.expected)
        << c.fen << " at ply " << c.ply;
  }
  // At the root the mated side scores -MATE, a stalemate 0, with no line.
  FreshSearch(1);
  Board mated("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
  EXPECT_EQ(SearchRoot(T(), &mated.pos, -INFINITE_SCORE, INFINITE_SCORE, ONE_PLY), -MATE);
  EXPECT_EQ(T()->pvLength[0], 0);
  Board stalemate("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(SearchRoot(T(), &stalemate.pos, -INFINITE_SCORE, INFINITE_SCORE, ONE_PLY), 0);
}

TEST(SearchScores, InsufficientMaterialEndsTheNodeAtOnce) {
  struct Case {
    const char* fen;
    bool drawn;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/4KB2 b - - 0 1", true},
      {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false},  // two knights are not caught
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
  };
  for (const Case& c : cases) {
    FreshSearch(4);
    Board b(c.fen);
    int s = AlphaBeta(T(), &b.pos, -INFINITE_SCORE, INFINITE_SCORE, 3 * ONE_PLY, 1, false);
    int64_t visited = T()->nodes + T()->qnodes;
    if (c.drawn) {
      EXPECT_EQ(s, 0) << c.fen;
      EXPECT_EQ(visited, 1) << c.fen;
    } else {
      EXPECT_GT(visited, 1) << c.fen;
    }
  }
}

TEST(SearchScores, RepetitionBelowTheRootIsADrawExceptAfterANullMove) {
  FreshSearch(4);
  Board b("4k3/8/8/8/8/8/8/Q3K3 w - - 0 1");
  for (const char* m : {"e1d1", "e8d8", "d1e1", "d8e8"}) b.Play(m);
  EXPECT_EQ(RepetitionCount(&b.pos), 2);
  EXPECT_EQ(AlphaBeta(T(), &b.pos, -INFINITE_SCORE, INFINITE_SCORE, 2 * ONE_PLY, 1, false), 0);
  EXPECT_EQ(T()->nodes, 1);
  // The child of a null move does not look for repetitions.
  FreshSearch(4);
  EXPECT_GT(AlphaBeta(T(), &b.pos, -INFINITE_SCORE, INFINITE_SCORE, 2 * ONE_PLY, 1, true), 500);
}

// Black threatens Rd1 mate. When white may pass (a rook or queen, evaluation
// at or above beta, not at ply 1, not after a pass, not in check), the pass
// finds the mate and the node's slot carries the mate-threat hint.
TEST(NullMove, ConditionsAndMateThreatHint) {
  struct Case {
    const char* fen;
    int ply;
    bool afterNull;
    int alpha, beta;
    bool hinted;
  } cases[] = {
      {"3r2k1/R4ppp/8/8/8/8/1Q4PP/7K w - - 0 1", 2, false, -100, 100, true},
      {"3r2k1/R4ppp/8/8/8/8/1Q4PP/7K w - - 0 1", 1, false, -100, 100, false},
      {"3r2k1/R4ppp/8/8/8/8/1Q4PP/7K w - - 0 1", 2, true, -100, 100, false},
      {"3r2k1/R4ppp/8/8/8/8/1Q4PP/7K w - - 0 1", 2, false, 3000, 3001, false},  // eval < beta
      {"3r2k1/N4ppp/8/8/8/8/1B2N1PP/7K w - - 0 1", 2, false, -100, 100, false},  // minors only
  };
  for (const Case& c : cases) {
    FreshSearch(8);
    Board b(c.fen);
    AlphaBeta(T(), &b.pos, c.alpha, c.beta, 4 * ONE_PLY, c.ply, c.afterNull);
    const std::optional<HashData> slot = Slot(&b.pos);
    ASSERT_TRUE(slot) << c.fen;
    EXPECT_EQ((slot->flags & FLAG_MATE_THREAT) != 0, c.hinted)
        << c.fen << " ply " << c.ply << " afterNull " << c.afterNull;
  }
}

TEST(Extensions, AmountsDoNotAddUp) {
  Move check = MakeMoveWord(A1, A8, WR, NOPIECE, 0);
  Move toSeventh = MakeMoveWord(E6, E7, WP, NOPIECE, 0);
  Move blackToSecond = MakeMoveWord(E3, E2, BP, NOPIECE, 0);
  Move takesKnight = MakeMoveWord(C3, D5, WN, BN, 0);
  Move takesPawn = MakeMoveWord(C3, D5, WN, BP, 0);
  struct Case {
    Move m;
    bool givesCheck;
    int flags, lastTo, lastCaptured, expected;
  } cases[] = {
      {check, false, 0, NO_SQUARE, 0, 0},
      {check, true, 0, NO_SQUARE, 0, 12},
      {toSeventh, false, 0, NO_SQUARE, 0, 16},
      {blackToSecond, false, 0, NO_SQUARE, 0, 16},
      {check, false, FLAG_SINGLE_REPLY, NO_SQUARE, 0, 16},
      {check, false, FLAG_MATE_THREAT, NO_SQUARE, 0, 16},
      {takesKnight, false, 0, D5, WB, 8},     // recapture of a minor
      {takesKnight, true, 0, D5, WB, 12},     // the larger one counts
      {takesKnight, false, 0, D5, WP, 0},     // the last capture took a pawn
      {takesPawn, false, 0, D5, WB, 0},       // this one takes a pawn
      {takesKnight, false, 0, E5, WB, 0},     // another square
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtensionFor(c.m, c.givesCheck, c.flags, c.lastTo, c.lastCaptured), c.expected)
        << Coord(c.m) << " check " << c.givesCheck << " flags " << c.flags;
}

// White's pawn double steps are lost to the pawns on b5 and c5; c3 is safe.
// Generation order puts the three double steps first and c3 fourth.
const char* REDUCTION_FEN = "7k/8/8/1pp5/8/8/PPP5/7K w - - 0 1";

// The slot depth of the position after m, or -999 when it was not stored.
int ChildSlotDepth(Position* pos, Move m) {
  EXPECT_TRUE(MakeMove(pos, m));
  const std::optional<HashData> slot = Slot(pos);
  UnmakeMove(pos);
  return slot ? slot->depth : -999;
}

TEST(Reduction, LateQuietMovesAndTheReSearch) {
  Board b(REDUCTION_FEN);
  Move c4 = b.Find("c2c4"), b4 = b.Find("b2b4"), a4 = b.Find("a2a4"), c3 = b.Find("c2c3");
  GenerateAll(&b.pos, 1);
  ASSERT_GE(moveLists[1].moveCount, 4);
  ASSERT_EQ(moveLists[1].entries[0].move, c4);
  ASSERT_EQ(moveLists[1].entries[1].move, b4);
  ASSERT_EQ(moveLists[1].entries[2].move, a4);
  ASSERT_EQ(moveLists[1].entries[3].move, c3);

  // Inner node, two plies: c3 comes fourth, is reduced to the horizon
  // (quiescence, which stores nothing), beats the lost-pawn score and is
  // searched again one ply deep.
  FreshSearch(2);
  AlphaBeta(T(), &b.pos, -500, 500, 2 * ONE_PLY, 1, false);
  EXPECT_EQ(ChildSlotDepth(&b.pos, c4), ONE_PLY);
  EXPECT_EQ(ChildSlotDepth(&b.pos, c3), ONE_PLY);
  // Against an alpha no move reaches, the reduced move is not searched again.
  FreshSearch(2);
  AlphaBeta(T(), &b.pos, 400, 401, 2 * ONE_PLY, 1, false);
  EXPECT_EQ(ChildSlotDepth(&b.pos, c4), ONE_PLY);
  EXPECT_EQ(ChildSlotDepth(&b.pos, c3), -999);

  // Root, three plies: the first two legal moves keep their depth, the
  // third is reduced by a ply and not searched again.
  FreshSearch(3);
  SearchRoot(T(), &b.pos, -INFINITE_SCORE, INFINITE_SCORE, 3 * ONE_PLY);
  EXPECT_EQ(ChildSlotDepth(&b.pos, c4), 2 * ONE_PLY);
  EXPECT_EQ(ChildSlotDepth(&b.pos, b4), 2 * ONE_PLY);
  EXPECT_EQ(ChildSlotDepth(&b.pos, a4), ONE_PLY);
}

TEST(Ordering, ClassesTiesAndSelection) {
  StartClassic(T());
  Move hashQuiet = MakeMoveWord(G1, F3, WN, NOPIECE, 0);
  Move queenTakesPawn = MakeMoveWord(D1, D7, WQ, BP, 0);
  Move pawnTakesKnight = MakeMoveWord(E4, D5, WP, BN, 0);
  Move rookTakesRook = MakeMoveWord(A1, A8, WR, BR, 0);
  Move promotion = MakeMoveWord(B7, B8, WP, NOPIECE, WQ);
  Move underPromotion = MakeMoveWord(B7, B8, WP, NOPIECE, WN);
  Move enPassant = MakeMoveWord(E5, D6, WP, BP, 0);
  Move killer = MakeMoveWord(B1, C3, WN, NOPIECE, 0);
  Move quietA = MakeMoveWord(A2, A3, WP, NOPIECE, 0);
  Move quietB = MakeMoveWord(H2, H3, WP, NOPIECE, 0);
  Move quietC = MakeMoveWord(F1, C4, WB, NOPIECE, 0);
  T()->classic.killers[5] = killer;
  T()->classic.history[WB][C4] = 300;
  MoveEntry entries[] = {{quietA, 0}, {queenTakesPawn, 0}, {quietB, 0}, {killer, 0},
                         {pawnTakesKnight, 0}, {rookTakesRook, 0}, {promotion, 0},
                         {underPromotion, 0}, {quietC, 0}, {enPassant, 0}, {hashQuiet, 0}};
  MoveList list = {(int32_t)(sizeof entries / sizeof entries[0]), entries};
  ScoreMoves(T(), &list, hashQuiet, 5);
  EXPECT_EQ(entries[1].value, 40000 + 100 - 1200);
  EXPECT_EQ(entries[4].value, 40000 + 400 - 100);
  EXPECT_EQ(entries[5].value, 40000);
  EXPECT_EQ(entries[6].value, 40000 - 100 + 1200);
  EXPECT_EQ(entries[7].value, 40000 - 100 + 400);
  EXPECT_EQ(entries[9].value, 40000);
  EXPECT_EQ(entries[10].value, 50000);
  EXPECT_EQ(entries[3].value, 20000);
  EXPECT_EQ(entries[8].value, 300);
  int last = 1 << 30;
  for (int i = 0; i < list.moveCount; i++) {
    SelectNext(&list, i);
    EXPECT_LE(entries[i].value, last) << "position " << i;
    last = entries[i].value;
  }
  EXPECT_EQ(entries[0].move, hashQuiet);
  EXPECT_EQ(entries[list.moveCount - 1].value, 0);

  // Ties keep the order of the list as the earlier swaps left it: taking C
  // to the front moves A behind B.
  Move a = quietA, bm = quietB, c = quietC;
  MoveEntry tied[] = {{a, 5}, {bm, 5}, {c, 7}};
  MoveList tiedList = {3, tied};
  EXPECT_EQ(SelectNext(&tiedList, 0), c);
  EXPECT_EQ(SelectNext(&tiedList, 1), bm);
  EXPECT_EQ(SelectNext(&tiedList, 2), a);
}

// The capture search's scoring gives every capture and promotion the value
// the general rule gives it without a hash move.
TEST(Ordering, CaptureListsScoreAsWithoutHashMove) {
  const char* fens[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 b kq - 0 1",
    "1r2k3/P7/8/3pP3/8/8/8/4K3 w - d6 0 1",
  };
  StartClassic(T());
  Position* pos = NewPosition();
  for (const char* fen : fens) {
    ASSERT_TRUE(SetFen(pos, fen)) << fen;
    GenerateCaptures(pos, 2);
    MoveList& list = moveLists[2];
    ASSERT_GT(list.moveCount, 0) << fen;
    std::vector<int> general(list.moveCount);
    ScoreMoves(T(), &list, 0, 2);
    for (int i = 0; i < list.moveCount; i++) general[i] = list.entries[i].value;
    for (int i = 0; i < list.moveCount; i++) list.entries[i].value = -1;
    ScoreCaptures(&list);
    for (int i = 0; i < list.moveCount; i++)
      EXPECT_EQ(list.entries[i].value, general[i]) << fen << " " << i;
  }
  FreePosition(pos);
}

TEST(Ordering, HistoryGrowsBySquaredPliesAndHalves) {
  StartClassic(T());
  Move m = MakeMoveWord(G1, F3, WN, NOPIECE, 0);
  UpdateHistory(T(), m, 3 * ONE_PLY);
  EXPECT_EQ(T()->classic.history[WN][F3], 9);
  UpdateHistory(T(), m, 20);  // 400 / 256
  EXPECT_EQ(T()->classic.history[WN][F3], 10);
  T()->classic.history[WN][F3] = 8100;
  T()->classic.history[WB][C4] = 7;
  T()->classic.history[BQ][A1] = -5;
  UpdateHistory(T(), m, 10 * ONE_PLY);
  EXPECT_EQ(T()->classic.history[WN][F3], 4100);
  EXPECT_EQ(T()->classic.history[WB][C4], 3);
  EXPECT_EQ(T()->classic.history[BQ][A1], -2);
  UpdateKiller(T(), m, 7);
  EXPECT_EQ(T()->classic.killers[7], m);
  StartClassic(T());
  EXPECT_EQ(T()->classic.history[WN][F3], 0);
  EXPECT_EQ(T()->classic.killers[7], 0u);
}

// The mate distance survives the transposition table: the second search
// starts one ply later in the same line and reads entries the first one
// stored, each re-based to its new distance from the root.
TEST(SearchScores, MateDistanceThroughTheHashTable) {
  FreshSearch(1);
  Board b("3k4/8/4K3/8/8/8/8/7R w - - 0 1");
  Move best;
  EXPECT_EQ(SearchToDepth(&b.pos, 4, &best), MATE - 3);
  EXPECT_EQ(Coord(best), "h1c1");
  b.Play("h1c1");
  T()->nodes = T()->qnodes = 0;
  EXPECT_EQ(SearchToDepth(&b.pos, 3, &best), -(MATE - 2));
  // A fresh table gives the same score.
  FreshSearch(1);
  EXPECT_EQ(SearchToDepth(&b.pos, 3, &best), -(MATE - 2));
}

TEST(SearchResults, TacticsAtFixedDepth) {
  struct Case {
    const char* fen;
    const char* moves;  // any of these, separated by blanks
    int mateIn;         // 0 for a winning capture (scores vary with the ending)
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 1},
      {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", 1},
      {"6rk/6pp/7N/8/8/8/8/6K1 w - - 0 1", "h6f7", 1},
      {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 0 1", "f3f7", 1},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1", "h5f7", 1},
      {"6k1/5ppp/8/8/8/8/2q2PPP/3R2K1 b - - 0 1", "c2d1", 1},
      {"7k/8/5K2/6Q1/8/8/8/8 w - - 0 1", "g5g7", 1},
      {"3k4/8/3K4/8/8/8/8/7R w - - 0 1", "h1h8", 1},
      {"6k1/5p1p/6p1/8/8/8/1B3PPP/3Q2K1 w - - 0 1", "d1d8", 1},
      {"k7/pp6/8/8/8/8/8/1K4RR w - - 0 1", "h1h8 g1g8", 1},
      {"k7/8/1K6/8/8/8/8/7Q w - - 0 1", "h1b7 h1h8", 1},
      {"3k4/8/4K3/8/8/8/8/7R w - - 0 1", "h1c1", 2},
      {"7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", "b1b7 a2a7", 2},
      {"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "d1d5", 0},
      {"4k3/2q5/8/1N6/8/8/8/4K3 w - - 0 1", "b5c7", 0},
      {"4k3/8/8/8/8/8/r7/R3K3 b - - 0 1", "a2a1", 0},
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0},
      {"rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1", "f3e5", 0},
  };
  for (const Case& c : cases) {
    FreshSearch(1);
    Board b(c.fen);
    Move best;
    int s = SearchToDepth(&b.pos, 5, &best);
    std::string allowed = std::string(" ") + c.moves + " ";
    EXPECT_NE(allowed.find(" " + Coord(best) + " "), std::string::npos)
        << c.fen << " played " << Coord(best);
    if (c.mateIn) {
      EXPECT_EQ(s, MATE - (2 * c.mateIn - 1)) << c.fen;
    }
  }
}

}  // namespace

TEST(SearchResults, SidesToMoveDoNotShareTableScores) {
  // The same placement with the other side to move is another position: the
  // slot a White-to-move search stored at its root must not answer for
  // Black, whose search then finds its own (losing) score.
  FreshSearch(1);
  Move best;
  Board white("4k3/8/8/8/8/8/8/Q3K3 w - - 0 1");
  EXPECT_GT(SearchToDepth(&white.pos, 6, &best), 500);
  Board black("4k3/8/8/8/8/8/8/Q3K3 b - - 0 1");
  ASSERT_TRUE(Slot(&white.pos));
  // The other side to move never reads white's entry.
  EXPECT_FALSE(Slot(&black.pos) && HashSlot(black.pos.hash) == HashSlot(white.pos.hash));
  StartClassic(T());
  EXPECT_LT(SearchToDepth(&black.pos, 6, &best), -500);
}

TEST(SearchResults, RootUsesTheGamesLastMoveInEveryIteration) {
  // After Nxd5 the queen's recapture is extended at the root. Run 0 leaves
  // the record's last_move as the root's own tries leave it; run 1 puts a
  // capture of the same knight on d5 there before every iteration. Only the
  // game's last move may count, so both trees are the same.
  const Move forced[] = {0, MakeMoveWord(A1, D5, WQ, BN, 0)};
  int64_t nodes[2];
  for (int i = 0; i < 2; i++) {
    FreshSearch(1);
    Board b("3qk3/8/8/3n4/8/2N5/8/4K3 w - - 0 1");
    b.Play("c3d5");
    for (int d = 1; d <= 5; d++) {
      if (forced[i]) b.pos.last_move = forced[i];
      T()->rootDepth = d;
      SearchRoot(T(), &b.pos, -INFINITE_SCORE, INFINITE_SCORE, d * ONE_PLY);
    }
    nodes[i] = T()->nodes;
  }
  EXPECT_EQ(nodes[0], nodes[1]);
}

TEST(SearchScores, HugeMaterialStaysShortOfMateScoresAndTheWindow) {
  // Black's queens are worth more than the window is wide. Standing pat must
  // not reach a mate score nor the window's edge: a full-window root search
  // that failed high there would repeat its depth for ever.
  FreshSearch(1);
  Board black("rr1bqkbQ/5p2/pppbBbqq/qqqqqqqq/qqqqqqqq/qqqqqqqq/qqqqqqQq/qqqqqqqq b - - 0 1");
  EXPECT_GE(Evaluate(&black.pos, -INFINITE_SCORE, INFINITE_SCORE), INFINITE_SCORE);
  EXPECT_LE(Quiesce(T(), &black.pos, -INFINITE_SCORE, INFINITE_SCORE, 1), MATE_BOUND);
  Board white("rr1bqkbQ/5p2/pppbBbqq/qqqqqqqq/qqqqqqqq/qqqqqqqq/qqqqqqQq/qqqqqqqq w - - 0 1");
  EXPECT_GE(Quiesce(T(), &white.pos, -INFINITE_SCORE, INFINITE_SCORE, 1), -MATE_BOUND);
  for (int d = 1; d <= 3; d++) {
    T()->rootDepth = d;
    int s = SearchRoot(T(), &black.pos, -INFINITE_SCORE, INFINITE_SCORE, d * ONE_PLY);
    EXPECT_LT(s, INFINITE_SCORE) << "depth " << d;
    EXPECT_GT(s, -INFINITE_SCORE) << "depth " << d;
  }
}
