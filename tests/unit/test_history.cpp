// The game's history over any length: repetitions, take-backs and the move
// list reach back to the game's start, and castling rights and en passant
// tell positions apart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/position.h"
#include "frontend/gamefen.h"
#include "frontend/moves.h"
#include "frontend/history.h"
#include "frontend/state.h"
#include "tests/unit/same_position.h"

namespace {

struct GameFixture : ::testing::Test {
  Position* saved = nullptr;
  void SetUp() override {
    saved = gamePosition;
    gamePosition = NewPosition();
    SetStartPosition(gamePosition);
  }
  void TearDown() override {
    FreePosition(gamePosition);
    gamePosition = saved;
  }
  static std::string Fen() {
    char fen[FEN_BUFFER];
    return GetFen(gamePosition, fen);
  }
};

const char* const SHUFFLE[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};

TEST_F(GameFixture, FiveThousandPlies) {
  for (int ply = 0; ply < 5000; ply++) ASSERT_TRUE(EnterMove(SHUFFLE[ply % 4])) << ply;
  EXPECT_EQ(GameRepetitionCount(gamePosition), 1251);
  EXPECT_EQ(GameMoves(gamePosition).size(), 5000u);
  char text[MOVE_BUFFER];
  EXPECT_STREQ(MoveToCoord(GameMoves(gamePosition)[0], text), "g1f3");
  EXPECT_STREQ(MoveToCoord(GameMoves(gamePosition)[4999], text), "f6g8");
  // The record the search copies stays bounded.
  EXPECT_LT(gamePosition->undo_count, MAX_UNDO - MAX_PLY);

  // Back to the start, one move at a time: the count falls by one each
  // time the start position comes round.
  for (int left = 4999; left >= 0; left--) {
    TakeBackGameMove(gamePosition);
    if (left % 4 < 2) {
      ASSERT_EQ(GameRepetitionCount(gamePosition), left / 4 + 1) << left;
    }
  }
  EXPECT_EQ(Fen(), START_FEN);
  EXPECT_TRUE(GameMoves(gamePosition).empty());
  // Nothing left to take back.
  TakeBackGameMove(gamePosition);
  EXPECT_EQ(Fen(), START_FEN);
  ASSERT_TRUE(EnterMove("e2e4"));
  EXPECT_EQ(GameMoves(gamePosition).size(), 1u);
}

TEST_F(GameFixture, TakeBacksNearTheEndAndANewGame) {
  for (int ply = 0; ply < 3001; ply++) ASSERT_TRUE(EnterMove(SHUFFLE[ply % 4]));
  // After g1f3: 751 times so far.
  EXPECT_EQ(GameRepetitionCount(gamePosition), 751);
  TakeBackGameMove(gamePosition);
  TakeBackGameMove(gamePosition);  // "remove": back to after f6 at ply 2999
  EXPECT_EQ(GameRepetitionCount(gamePosition), 750);
  EXPECT_EQ(GameMoves(gamePosition).size(), 2999u);
  // A new game forgets the old one's moves.
  SetStartPosition(gamePosition);
  for (int ply = 0; ply < 4; ply++) ASSERT_TRUE(EnterMove(SHUFFLE[ply]));
  EXPECT_EQ(GameRepetitionCount(gamePosition), 2);
  EXPECT_EQ(GameMoves(gamePosition).size(), 4u);
  for (int i = 0; i < 6; i++) TakeBackGameMove(gamePosition);
  EXPECT_EQ(Fen(), START_FEN);
  EXPECT_TRUE(GameMoves(gamePosition).empty());
}

// The same placement with other rights, or once with an en-passant capture
// possible, is another position.
TEST_F(GameFixture, RightsAndEnPassantInTheCount) {
  struct Case {
    const char* fen;
    const char* moves[8];
    int total;
  };
  const Case cases[] = {
      {START_FEN, {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8"}, 1},
      {START_FEN, {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8", "e1e2", "e8e7"}, 2},
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", {"e2e4", "e8d8", "e1d1", "d8e8", "d1e1"}, 1},
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", {"e2e4", "e8d8", "e1d1", "d8e8", "d1e1", "e8d8", "e1d1", "d8e8"}, 2},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", {"e2e4", "e8d8", "e1d1", "d8e8", "d1e1"}, 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetGameFen(c.fen));
    for (const char* m : c.moves) {
      if (m) {
        ASSERT_TRUE(EnterMove(m)) << m;
      }
    }
    EXPECT_EQ(GameRepetitionCount(gamePosition), c.total) << c.fen << " " << c.moves[0];
  }
}

// Every field of the game position a take-back restores, the record's
// entries and the last move included.
void ExpectSameGame(const Position* a, const Position* b, const char* after) {
  SCOPED_TRACE(after);
  ExpectSameState(a, b);
  EXPECT_EQ(a->epkey, b->epkey);
  EXPECT_EQ(a->pawnhash, b->pawnhash);
  EXPECT_EQ(a->last_move, b->last_move);
  ASSERT_EQ(a->undo_count, b->undo_count);
  for (int i = 0; i < a->undo_count; i++) {
    EXPECT_EQ(a->undo[i].move, b->undo[i].move) << i;
    EXPECT_EQ(a->undo[i].hash, b->undo[i].hash) << i;
  }
}

// A take-back leaves the game as it stood before the move, its last move
// too: pondering after the engine's next move starts from it. Captures,
// en passant, a promotion and both castlings, then a game long enough that
// the record is trimmed and refilled on the way back.
TEST_F(GameFixture, TakeBackLeavesTheGameAsBeforeTheMove) {
  const char* const GAME[] = {"e2e4", "d7d5", "e4d5", "c7c5", "d5c6", "g8f6", "c6b7", "b8d7",
                              "b7a8q", "e7e6", "g1f3", "f8c5", "f1e2", "e8g8", "e1g1"};
  const int n = sizeof GAME / sizeof GAME[0];
  std::vector<Position*> before;
  for (const char* m : GAME) {
    before.push_back(NewPosition());
    CopyPosition(before.back(), gamePosition);
    ASSERT_TRUE(EnterMove(m)) << m;
  }
  for (int i = n - 1; i >= 0; i--) {
    TakeBackGameMove(gamePosition);
    ExpectSameGame(before[i], gamePosition, GAME[i]);
  }
  for (Position* p : before) FreePosition(p);

  for (int ply = 0; ply < 1500; ply++) ASSERT_TRUE(EnterMove(SHUFFLE[ply % 4]));
  for (int left = 1499; left >= 0; left--) {
    TakeBackGameMove(gamePosition);
    const std::vector<Move> moves = GameMoves(gamePosition);
    ASSERT_EQ(moves.size(), (size_t)left);
    ASSERT_EQ(gamePosition->last_move, left > 0 ? moves.back() : 0u) << left;
  }
}

}  // namespace
