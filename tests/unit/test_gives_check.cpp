// The check test before a move against the move made: every legal move of
// a few plies from positions rich in checks of every kind.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/givescheck.h"
#include "board/makemove.h"
#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "tests/unit/searching.h"

namespace {

// The checking moves met, so that a walk without any shows.
struct Tally {
  int checks = 0;
};

void Walk(Position* pos, int list, int plies, Tally* t) {
  GenerateAll(pos, list);
  const MoveList& l = moveLists[list];
  CheckSquares cs;
  FindCheckSquares(pos, &cs);
  for (int i = 0; i < l.moveCount; i++) {
    const Move m = l.entries[i].move;
    const uint64_t key = pos->hash;
    const bool said = GivesCheck(pos, &cs, m);
    ASSERT_EQ(pos->hash, key);
    if (!MakeMove(pos, m)) continue;
    const bool check = InCheck(pos);
    t->checks += check;
    if (said != check) {
      UnmakeMove(pos);
      char fen[128];
      ADD_FAILURE() << Coord(m) << " in " << GetFen(pos, fen) << ": said " << said << ", is "
                    << check;
      return;
    }
    if (plies > 1) Walk(pos, list + 1, plies - 1, t);
    UnmakeMove(pos);
  }
}

}  // namespace

TEST(GivesCheck, AgreesWithTheMoveMade) {
  std::vector<std::string> fens = {
      // Discovered checks by every slider, the moving piece checking too.
      "4k3/8/8/4N3/8/8/4R3/B3K3 w - - 0 1",
      "k7/8/2N5/8/N3B3/8/6Q1/R3K3 w - - 0 1",
      // Promotions checking straight and diagonally, by discovery, and
      // along the file the pawn leaves.
      "3nk3/2P1P3/8/8/8/8/8/R3K3 w - - 0 1",
      "8/6P1/8/8/8/8/6k1/K7 w - - 0 1",
      // En passant opening a line on the king, and castling with check
      // from the rook (also in Chess960, the king staying).
      "8/8/8/1k1pP2R/8/8/8/4K3 w - d6 0 1",
      "8/8/8/KP1p3q/8/8/8/6k1 w - d6 0 1",
      "5k2/8/8/8/8/8/8/4K2R w K - 0 1",
      "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1",
      "5k2/8/8/8/8/8/8/5KR1 w G - 0 1",
  };
  std::ifstream file(std::string(SORLET_TEST_DATA) + "/perft.txt");
  ASSERT_TRUE(file.good());
  std::string line;
  while (std::getline(file, line))
    if (!line.empty()) fens.push_back(line.substr(0, line.find(';')));
  Tally t;
  for (const std::string& fen : fens) {
    Position pos;
    ClearPosition(&pos);
    ASSERT_TRUE(SetFen(&pos, fen.c_str())) << fen;
    const Tally before = t;
    Walk(&pos, 1, 3, &t);
    EXPECT_GT(t.checks, before.checks) << fen << ": no check in the walk";
  }
}
