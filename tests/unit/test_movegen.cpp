#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/pins.h"
#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/perft.h"
#include "movegen/movelist.h"
#include "tests/unit/xorshift.h"

namespace {

std::vector<std::string> Listed(const char* fen, bool captures) {
  Position* pos = NewPosition();
  SetFen(pos, fen);
  if (captures) GenerateCaptures(pos, 2); else GenerateAll(pos, 2);
  std::vector<std::string> out;
  char buf[MOVE_BUFFER];
  for (int i = 0; i < moveLists[2].moveCount; i++) out.push_back(MoveToCoord(moveLists[2].entries[i].move, buf));
  FreePosition(pos);
  return out;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& m : v) s += (s.empty() ? "" : " ") + m;
  return s;
}

}  // namespace

TEST(MoveGen, OrderIsFixed) {
  struct Case {
    const char* fen;
    bool captures;
    const char* moves;
  };
  const Case cases[] = {
    {START_FEN, false,
     "h2h4 g2g4 f2f4 e2e4 d2d4 c2c4 b2b4 a2a4 h2h3 g2g3 f2f3 e2e3 d2d3 c2c3 b2b3 a2a3 g1h3 g1f3 b1c3 b1a3"},
    {START_FEN, true, ""},
    // A seventh-rank pawn with both diagonals to take: twelve promotions.
    {"1r1r2k1/2P5/8/8/8/8/8/4K3 w - - 0 1", true,
     "c7c8q c7c8r c7c8b c7c8n c7d8q c7d8r c7d8b c7d8n c7b8q c7b8r c7b8b c7b8n"},
    // Both en-passant captures: the south-west (white) or north-east (black) neighbour first.
    {"4k3/8/8/3PpP2/8/8/8/4K3 w - e6 0 1", true, "d5e6 f5e6"},
    {"4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1", true, "f4e3 d4e3"},
    // Quiet push promotions are captures-list moves, double pushes are not.
    {"4k3/1P6/8/8/8/8/P7/4K3 w - - 0 1", true, "b7b8q b7b8r b7b8b b7b8n"},
    // Sliders walk and stop at the first piece; own pieces are never taken.
    {"4k3/8/8/8/8/8/1p6/RN2K3 w - - 0 1", false,
     "b1d2 b1c3 b1a3 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 e1f1 e1d1 e1f2 e1e2 e1d2"},
    // Captures from ray sets come out in scan order.
    {"4k3/8/8/8/8/2p1p3/3Q4/4K3 w - - 0 1", true, "d2e3 d2c3"},
    // Castling: king side first; b1 must be empty.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", false,
     "h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 h1h8 h1g1 h1f1 a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 "
     "e1f1 e1d1 e1f2 e1e2 e1d2 e1g1 e1c1"},
    {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", false, nullptr},
  };
  for (const Case& c : cases) {
    std::string got = Joined(Listed(c.fen, c.captures));
    if (c.moves != nullptr) {
      EXPECT_EQ(got, c.moves) << c.fen;
    } else {
      EXPECT_EQ(got.find("e1c1"), std::string::npos) << c.fen;
      EXPECT_NE(got.find("e1g1"), std::string::npos) << c.fen;
    }
  }
}

// A position with far more pseudo-legal moves than a usual list would hold.
TEST(MoveGen, CrowdedPositionsStayInTheList) {
  const char* fens[] = {
    "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
    "Q6Q/1Q4Q1/2Q2Q2/3QQ3/3QQ3/2Q2Q2/1Q4Q1/Q6Q w - - 0 1",
    "3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/3Q4/1Q4Q1/4Q3 w - - 0 1",
  };
  for (const char* fen : fens) {
    std::vector<std::string> moves = Listed(fen, false);
    EXPECT_LE((int)moves.size(), MOVE_LIST_CAPACITY);
    EXPECT_GT(moves.size(), 128u) << fen;
  }
}

// FENs that no game can reach must not break perft or the make/unmake pair.
TEST(Perft, HostilePositionsRunSafely) {
  const char* fens[] = {
    "8/8/8/8/8/8/8/8 w KQkq e3 0 1",
    "4k3/8/8/8/8/8/8/8 w KQkq d6 0 1",
    "PPPPPPPP/8/8/8/8/8/8/pppppppp w - - 0 1",
    "pppppppp/8/8/8/8/8/8/PPPPPPPP b - - 0 1",
    "kkkk4/8/8/8/8/8/8/KKKK4 w KQkq - 0 1",
    "R3K2R/8/8/8/8/8/8/r3k2r w KQkq a6 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1",
    "4k3/8/8/8/8/8/8/4K3 w KQkq h6 0 1",
    "K7/8/8/8/8/8/8/7k b - a3 0 1",
  };
  for (const char* fen : fens) {
    Position* pos = NewPosition();
    SetFen(pos, fen);
    PerftNodes(pos, 3);
    EXPECT_EQ(pos->undo_count, 0) << fen;
    FreePosition(pos);
  }
}

TEST(Perft, KnownTotals) {
  std::ifstream file(std::string(SORLET_TEST_DATA) + "/perft.txt");
  ASSERT_TRUE(file.good());
  // Depths kept moderate so the unit run stays quick; deeper runs are benchmarks.
  const uint64_t LIMIT = 16000000;
  std::string line;
  int ran = 0;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    std::stringstream parts(line);
    std::string fen, field;
    std::getline(parts, fen, ';');
    Position* pos = NewPosition();
    SetFen(pos, fen.c_str());
    while (std::getline(parts, field, ';')) {
      int depth = 0;
      unsigned long long expect = 0;
      ASSERT_EQ(sscanf(field.c_str(), "D%d %llu", &depth, &expect), 2) << field;
      if (expect > LIMIT) continue;
      EXPECT_EQ(PerftNodes(pos, depth), expect) << fen << " depth " << depth;
      ran++;
    }
    FreePosition(pos);
  }
  EXPECT_GT(ran, 20);
}

namespace {

// Walks the tree and counts the moves from SafeMovers squares that the full
// test after the make would have refused.
int UnsafeSafeMoves(Position* pos, int depth) {
  GenerateAll(pos, depth);
  const MoveList& ml = moveLists[depth];
  const Bitboard safe = SafeMovers(pos);
  int wrong = 0;
  for (int i = 0; i < ml.moveCount; i++) {
    const Move m = ml.entries[i].move;
    const bool marked = (safe & BB_SINGLE[MoveFrom(m)]) != 0;
    if (!MakeMove(pos, m)) {
      wrong += marked;
      continue;
    }
    if (depth > 1) wrong += UnsafeSafeMoves(pos, depth - 1);
    UnmakeMove(pos);
  }
  return wrong;
}

}  // namespace

TEST(Perft, SafeMoversAreLegal) {
  std::ifstream file(std::string(SORLET_TEST_DATA) + "/perft.txt");
  ASSERT_TRUE(file.good());
  std::string line;
  const char* extra[] = {
    "4k3/8/8/r2Pp2K/8/8/8/8 w - e6 0 1",    // en passant would bare the king on the rank
    "4k3/4r3/8/8/4N3/8/4K3/8 w - - 0 1",    // pinned knight
    "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",    // pinned pawn
    "4k3/8/8/8/4q3/8/8/4K2R w K - 0 1",     // in check: nothing is safe
  };
  std::vector<std::string> fens(std::begin(extra), std::end(extra));
  while (std::getline(file, line))
    if (!line.empty()) fens.push_back(line.substr(0, line.find(';')));
  for (const std::string& fen : fens) {
    Position* pos = NewPosition();
    ASSERT_TRUE(SetFen(pos, fen.c_str())) << fen;
    EXPECT_EQ(UnsafeSafeMoves(pos, 3), 0) << fen;
    FreePosition(pos);
  }
}

namespace {

// The generators' order and words, square by square from the board array:
// a second, slow writing of the same rules to check the set-wise one against.
struct SlowGenerator {
  const Position* pos;
  bool captures;
  std::vector<Move> out;

  int Piece(int s) const { return s == 64 ? -1 : pos->board[s]; }
  bool Enemy(int s) const { return Piece(s) > 0 && Color(Piece(s)) != pos->side; }
  void Add(int f, int t, int p, int promo = 0) { out.push_back(MakeMoveWord(f, t, p, pos->board[t], promo)); }
  void Promote(int f, int t, int pawn) {
    for (int kind : {QUEEN, ROOK, BISHOP, KNIGHT}) Add(f, t, pawn, kind | pos->side);
  }
  // Pawns of the side, highest square first, that pass the test.
  template <typename Test>
  void Pawns(Test test) {
    const int pawn = WP | pos->side;
    for (int s = 63; s >= 0; s--)
      if (pos->board[s] == pawn) test(s);
  }
  void Walk(int from, std::initializer_list<int> dirs) {
    for (int d : dirs)
      for (int t = NEXT_SQUARE[d][from]; t != 64; t = NEXT_SQUARE[d][t]) {
        if (Piece(t) != NOPIECE) {
          if (Enemy(t)) Add(from, t, pos->board[from]);
          break;
        }
        if (!captures) Add(from, t, pos->board[from]);
      }
  }
  // Captures by a slider: its lines in scan order, nothing between.
  void Rays(int from, Bitboard lines) {
    for (int t = 63; t >= 0; t--)
      if ((lines & BB_SINGLE[t]) && Enemy(t) && !(BB_BETWEEN[from][t] & ~pos->bitboards[NOPIECE]))
        Add(from, t, pos->board[from]);
  }
  void Jumps(int from, Bitboard targets) {
    for (int t = 63; t >= 0; t--)
      if ((targets & BB_SINGLE[t]) && (Enemy(t) || (!captures && Piece(t) == NOPIECE)))
        Add(from, t, pos->board[from]);
  }

  void Run() {
    const int c = pos->side, pawn = WP | c;
    const int ahead = c == WHITE ? -8 : 8, last = c == WHITE ? 1 : 6, first = c == WHITE ? 6 : 1;
    // Toward the h-file, then the a-file.
    const int toH = c == WHITE ? DIR_NORTH_EAST : DIR_SOUTH_EAST, toA = c == WHITE ? DIR_NORTH_WEST : DIR_SOUTH_WEST;
    if (!captures) {
      Pawns([&](int s) {
        if (Row(s) == first && !Piece(s + ahead) && !Piece(s + 2 * ahead)) Add(s, s + 2 * ahead, pawn);
      });
      Pawns([&](int s) { if (Row(s) != last && !Piece(s + ahead)) Add(s, s + ahead, pawn); });
    }
    for (int d : {toH, toA})
      Pawns([&](int s) { if (Row(s) != last && Enemy(NEXT_SQUARE[d][s])) Add(s, NEXT_SQUARE[d][s], pawn); });
    Pawns([&](int s) { if (Row(s) == last && !Piece(s + ahead)) Promote(s, s + ahead, pawn); });
    for (int d : {toH, toA})
      Pawns([&](int s) { if (Row(s) == last && Enemy(NEXT_SQUARE[d][s])) Promote(s, NEXT_SQUARE[d][s], pawn); });
    if (pos->ep != 64) {
      // The takers stand behind the square, toward the a-file first for White, the h-file for Black.
      const int sides[2] = {c == WHITE ? DIR_SOUTH_WEST : DIR_NORTH_EAST, c == WHITE ? DIR_SOUTH_EAST : DIR_NORTH_WEST};
      for (int d : sides) {
        const int s = NEXT_SQUARE[d][pos->ep];
        if (Piece(s) == pawn) out.push_back(MakeMoveWord(s, pos->ep, pawn, pawn ^ 1, 0));
      }
    }
    for (int s = 63; s >= 0; s--)
      if (pos->board[s] == (WN | c)) Jumps(s, BB_KNIGHT_ATTACKS[s]);
    const int kinds[3] = {BISHOP, ROOK, QUEEN};
    for (int kind : kinds)
      for (int s = 63; s >= 0; s--) {
        if (pos->board[s] != (kind | c)) continue;
        if (captures) {
          Rays(s, kind == BISHOP ? BB_BISHOP_ATTACKS[s] : kind == ROOK ? BB_ROOK_ATTACKS[s] : BB_QUEEN_ATTACKS[s]);
        } else {
          if (kind != BISHOP) Walk(s, {DIR_EAST, DIR_NORTH, DIR_WEST, DIR_SOUTH});
          if (kind != ROOK) Walk(s, {DIR_NORTH_EAST, DIR_NORTH_WEST, DIR_SOUTH_WEST, DIR_SOUTH_EAST});
        }
      }
    for (int s = 63; s >= 0; s--)
      if (pos->board[s] == (WK | c)) Jumps(s, BB_KING_ATTACKS[s]);
    if (captures) return;
    const int home = c == WHITE ? E1 : E8, king = WK | c;
    const int rights = pos->castling >> (2 * c);
    if ((rights & 1) && !Piece(home + 1) && !Piece(home + 2)) out.push_back(MakeCastleWord(home, home + 2, home + 3, king));
    if ((rights & 2) && !Piece(home - 1) && !Piece(home - 2) && !Piece(home - 3))
      out.push_back(MakeCastleWord(home, home - 2, home - 4, king));
  }
};

std::vector<Move> Generated(const Position* pos, bool captures) {
  if (captures) GenerateCaptures(pos, 3); else GenerateAll(pos, 3);
  std::vector<Move> out;
  for (int i = 0; i < moveLists[3].moveCount; i++) out.push_back(moveLists[3].entries[i].move);
  return out;
}

}  // namespace

// Random games from positions rich in sliders, promotions, en passant and
// castling: both generators list exactly the moves, words and order of the
// square-by-square rules.
TEST(MoveGen, SetWiseListsMatchTheSquareBySquareRules) {
  const char* fens[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  XorShift rng{0x9E3779B97F4A7C15ULL};
  int positions = 0, compared = 0;
  for (const char* fen : fens) {
    Position* pos = NewPosition();
    SetFen(pos, fen);
    for (int step = 0; step < 600; step++) {
      for (bool captures : {false, true}) {
        SlowGenerator slow{pos, captures, {}};
        slow.Run();
        const std::vector<Move> got = Generated(pos, captures);
        ASSERT_EQ(got, slow.out) << "captures " << captures << " after " << step << " moves from " << fen;
        compared += (int)got.size();
      }
      positions++;
      // A random legal move; a fresh start after a mate, a stalemate or a long game.
      GenerateAll(pos, 4);
      const MoveList& ml = moveLists[4];
      bool played = false;
      for (int tries = 0; tries < 30 && !played && ml.moveCount > 0; tries++)
        played = MakeMove(pos, ml.entries[rng.Next() % ml.moveCount].move);
      if (!played || pos->undo_count > 200) SetFen(pos, fen);
    }
    FreePosition(pos);
  }
  EXPECT_EQ(positions, 3000);
  EXPECT_GT(compared, 50000);
}
