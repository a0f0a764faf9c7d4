// The accumulator carried move by move, eagerly or lazily through the
// per-ply stack, always equals the one built from the position afresh.
#include <gtest/gtest.h>

#include <cstring>

#include "board/attacks.h"
#include "board/castling.h"
#include "tests/unit/nnue_helpers.h"

namespace {

bool SameAccumulator(const Accumulator& a, const Accumulator& b) {
  return memcmp(a.values, b.values, sizeof a.values) == 0;
}

std::string MoveName(Move m) {
  char text[16];
  return m ? MoveToCoord(m, text) : "null";
}

// What the random games went through, so that a game generator that stops
// reaching a kind of move fails here instead of passing unseen.
struct Coverage {
  int kinds[KINDS] = {};
  int castles[2][2] = {};  // colour, king side (0) or queen side (1)
  int castles960 = 0, kingStays = 0, rookStays = 0;
  int nulls = 0, takebacks = 0, lazyWalks = 0, staleRoots = 0;
};

void Count(Coverage* c, const Position* pos, Move m) {
  const MoveKind kind = KindOf(pos, m);
  c->kinds[kind]++;
  if (kind != CASTLE) return;
  const int king = MoveFrom(m), to = MoveTo(m), rook = CastleRook(m);
  c->castles[Color(MovePiece(m))][Col(to) == 6 ? 0 : 1]++;
  c->castles960 += !IsStandardCastle(king, rook);
  c->kingStays += king == to;
  c->rookStays += rook == to + (Col(to) == 6 ? -1 : 1);
}

const int MAX_GAME_PLY = 200;

}  // namespace

// Random games from every start, with null moves and take-backs between
// the moves. After each step the eagerly carried accumulator is compared
// with a refresh; the lazy stack is brought up at random plies, so that it
// walks over several stale entries, and now and then from a stale root.
// Weights over the whole int16 range make the sums wrap, which the ways of
// computing them must agree on as well.
TEST(NnueAccumulator, IncrementalEqualsRefreshInRandomGames) {
  const std::unique_ptr<Net> net = RandomNet(0x9E3779B97F4A7C15ULL, 32767, 32767, 127);
  const std::vector<std::string> starts = GameStarts();
  const int GAMES_PER_START = 12;
  Position* pos = NewPosition();
  std::vector<NnueEntry> stack(MAX_GAME_PLY + 1);
  std::vector<Accumulator> eager(MAX_GAME_PLY + 1);
  Accumulator fresh;
  Coverage cover;
  XorShift rng{88172645463325252ULL};
  int games = 0;
  for (const std::string& start : starts) {
    for (int g = 0; g < GAMES_PER_START; g++) {
      ASSERT_TRUE(SetFen(pos, start.c_str())) << start;
      games++;
      RefreshAccumulator(net.get(), pos, &eager[0]);
      RefreshEntry(net.get(), &stack[0], pos);
      if (g % 4 == 3) {
        stack[0].ready = false;
        cover.staleRoots++;
      }
      std::vector<Move> made;
      for (int step = 0; step < 300; step++) {
        const int ply = (int)made.size();
        const uint64_t r = rng.Next() % 16;
        std::string what;
        if (r == 0 && ply > 0) {
          if (made.back()) UnmakeMove(pos);
          else UnmakeNullMove(pos);
          what = "take-back of " + MoveName(made.back());
          made.pop_back();
          cover.takebacks++;
        } else {
          if (ply == MAX_GAME_PLY) break;
          Move m = 0;
          if (r == 1 && !InCheck(pos)) {
            cover.nulls++;
          } else {
            m = PickMove(pos, rng);
            if (!m) break;
            Count(&cover, pos, m);
          }
          what = MoveName(m) + " from " + FenOf(pos);
          NnueDelta delta;
          RecordNnueMove(pos, m, &delta);
          ApplyNnueDelta(net.get(), &eager[ply], &delta, &eager[ply + 1]);
          PushNnueMove(&stack[ply + 1], pos, m);
          if (m) ASSERT_TRUE(MakeMove(pos, m));
          else MakeNullMove(pos);
          made.push_back(m);
        }
        const int now = (int)made.size();
        RefreshAccumulator(net.get(), pos, &fresh);
        ASSERT_TRUE(SameAccumulator(eager[now], fresh)) << "after " << what;
        if (rng.Next() % 3 == 0 || step == 299) {
          int stale = 0;
          for (int i = now; i >= 0 && !stack[i].ready; i--) stale++;
          cover.lazyWalks += stale > 1;
          ASSERT_TRUE(SameAccumulator(*UpdateAccumulator(net.get(), &stack[0], &stack[now], pos), fresh))
              << "lazily, " << stale << " stale entries, after " << what;
        }
      }
    }
  }
  FreePosition(pos);

  EXPECT_GE(games, 300);
  const char* const KIND_NAMES[KINDS] = {"plain move",  "capture",           "en passant",
                                         "promotion", "promotion capture", "castling"};
  for (int k = 0; k < KINDS; k++) EXPECT_GT(cover.kinds[k], 0) << "no " << KIND_NAMES[k];
  for (int c = 0; c < 2; c++)
    for (int s = 0; s < 2; s++) EXPECT_GT(cover.castles[c][s], 0) << "colour " << c << " side " << s;
  EXPECT_GT(cover.castles960, 0);
  EXPECT_GT(cover.kingStays, 0) << "no Chess960 castling with the king in place";
  EXPECT_GT(cover.rookStays, 0) << "no Chess960 castling with the rook in place";
  EXPECT_GT(cover.nulls, 0);
  EXPECT_GT(cover.takebacks, 0);
  EXPECT_GT(cover.lazyWalks, 0);
  EXPECT_GT(cover.staleRoots, 0);
}

namespace {

// Depth-first as a search goes: a child's entry is pushed before its move
// and nothing is done at the take-back; some nodes evaluate, some do not,
// so that siblings find their parent brought up by an earlier child or not.
void Walk(const Net* net, Position* pos, NnueEntry* stack, int ply, int depth, XorShift& rng,
          int* evaluated) {
  if (depth == 0 || rng.Next() % 2) {
    Accumulator fresh;
    RefreshAccumulator(net, pos, &fresh);
    ASSERT_TRUE(SameAccumulator(*UpdateAccumulator(net, stack, &stack[ply], pos), fresh))
        << FenOf(pos) << " at ply " << ply;
    ++*evaluated;
  }
  if (depth == 0) return;
  std::vector<Move> moves = LegalMoves(pos);
  if (!InCheck(pos)) moves.push_back(0);
  for (int i = 0; i < 3 && !moves.empty(); i++) {
    const size_t k = rng.Next() % moves.size();
    const Move m = moves[k];
    moves.erase(moves.begin() + (long)k);
    PushNnueMove(&stack[ply + 1], pos, m);
    if (m) MakeMove(pos, m);
    else MakeNullMove(pos);
    Walk(net, pos, stack, ply + 1, depth - 1, rng, evaluated);
    if (m) UnmakeMove(pos);
    else UnmakeNullMove(pos);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace

TEST(NnueAccumulator, LazyStackFollowsATreeWalk) {
  const std::unique_ptr<Net> net = RandomNet(77, 32767, 32767, 127);
  std::vector<NnueEntry> stack(8);
  Position* pos = NewPosition();
  XorShift rng{1234567};
  int evaluated = 0;
  for (const std::string& start : GameStarts()) {
    ASSERT_TRUE(SetFen(pos, start.c_str()));
    stack[0].ready = false;
    Walk(net.get(), pos, stack.data(), 0, 5, rng, &evaluated);
    if (HasFatalFailure()) break;
  }
  FreePosition(pos);
  EXPECT_GT(evaluated, 1000);
}
