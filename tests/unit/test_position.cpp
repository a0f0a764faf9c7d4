#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "board/check.h"
#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "tests/unit/same_position.h"
#include "tests/unit/xorshift.h"

namespace {

// Owns one allocated position for the length of a scope. The destructor frees p, so a Pos must not
// be copied. The constructor ignores SetFen's result, and text that SetFen refuses leaves the
// record as NewPosition made it.
struct Pos {
  Position* p = NewPosition();
  explicit Pos(const char* fen = START_FEN) { SetFen(p, fen); }
  ~Pos() { FreePosition(p); }
  Position* operator->() { return p; }
  std::string Fen() const {
    char buf[FEN_BUFFER];
    return GetFen(p, buf);
  }
  // Plays a coordinate move that must be among the generated moves.
  bool Play(const char* text) {
    // The conversion does not check that the piece can move that way: "e2e5" from the start still
    // yields a move word. Hence the search through the generated list before anything is played.
    Move m = MoveFromCoord(p, text);
    GenerateAll(p, 1);
    // False covers two cases: the move was not generated, or it was generated but MakeMove refused
    // it because the king would be left attacked.
    for (int i = 0; i < moveLists[1].moveCount; i++)
      if (moveLists[1].entries[i].move == m) return MakeMove(p, m) == 1;
    return false;
  }
};

// Invariants between the redundant fields, rebuilt from the board.
void ExpectConsistent(const Position* pos) {
  // A null result means no fault was found. The message is streamed only when the expectation
  // fails, so the null pointer is not printed on success.
  const char* fault = PositionFault(pos);
  EXPECT_EQ(fault, nullptr) << fault;
}

}  // namespace

// Every key full width and apart from the others, low halves included: the
// table's lock is the low half.
TEST(HashKeys, FullWidthAndDistinct) {
  InitHashKeys();
  std::vector<uint64_t> keys = {SIDE_KEY};
  for (int p = WP; p <= BK; p++)
    for (int s = 0; s < 64; s++) keys.push_back(HASH_KEY[p][s]);
  for (int f = 1; f <= 8; f++) keys.push_back(EP_KEY[f]);
  for (int i = 0; i < 4; i++) keys.push_back(CASTLE_KEY[1 << i]);
  std::vector<uint32_t> low;
  int bits[64] = {0};
  for (uint64_t k : keys) {
    low.push_back((uint32_t)k);
    for (int b = 0; b < 64; b++) bits[b] += (k >> b) & 1;
  }
  std::sort(low.begin(), low.end());
  EXPECT_EQ(std::adjacent_find(low.begin(), low.end()), low.end());
  // Each bit is set in about half the keys (n = 781: 4.5 standard deviations).
  for (int b = 0; b < 64; b++) {
    EXPECT_GT(bits[b], (int)keys.size() / 2 - 63) << "bit " << b;
    EXPECT_LT(bits[b], (int)keys.size() / 2 + 63) << "bit " << b;
  }
  EXPECT_EQ(CASTLE_KEY[0], 0ULL);
  EXPECT_EQ(CASTLE_KEY[15], CASTLE_KEY[1] ^ CASTLE_KEY[2] ^ CASTLE_KEY[4] ^ CASTLE_KEY[8]);
  for (int s = 0; s < 64; s++) {
    EXPECT_EQ(PAWN_KEY[WP][s], HASH_KEY[WP][s]);
    EXPECT_EQ(PAWN_KEY[WN][s], 0ULL);
  }
}

TEST(Position, ClearedRecord) {
  Pos pos;
  ClearPosition(pos.p);
  // The NOPIECE bitboard is the set of empty squares, so a cleared board has all 64 bits set.
  EXPECT_EQ(pos->bitboards[NOPIECE], ~0ULL);
  EXPECT_EQ(pos->side, WHITE);
  EXPECT_EQ(pos->opp, BLACK);
  // Squares run from 0 to 63, and 64 stands for no en-passant square.
  EXPECT_EQ(pos->ep, 64);
  EXPECT_EQ(pos->hash, 0ULL);
}

TEST(Fen, RoundTripsAndFields) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Missing or bad fields fall back to defaults. An unknown side letter also discards what follows
  // it: "x KQkq e3 5 40" comes out as "w - - 0 1". A move number of 0 is raised to 1, a negative
  // fifty count becomes 0, and rights in any order are written back as KQkq.
  const Case cases[] = {
    {START_FEN, START_FEN},
    {"8/8/8/8/8/8/8/8 b - - 0 1", "8/8/8/8/8/8/8/8 b - - 0 1"},
    {"rnbqkbnr/pppppppp", "rnbqkbnr/pppppppp/8/8/8/8/8/8 w - - 0 1"},
    {"4k3/8/8/8/8/8/8/4K3 x KQkq e3 5 40", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"4k3/8/8/8/8/8/8/4K3 b - - 0 0", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
    {"4k3/8/8/8/8/8/8/4K3 w - - -7 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"  r3k2r/8/8/8/8/8/8/R3K2R   w  qkQK  -  3  12", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 12"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w K-q - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
    {"r6r/8/8/8/8/8/8/8 w - - 0 1", "r6r/8/8/8/8/8/8/8 w - - 0 1"},
    {"rnbqkbnr/pppp1ppp/8/8/4Pp2/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3",
     "rnbqkbnr/pppp1ppp/8/8/4Pp2/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3"},
    // Short ranks end at the next slash; junk letters are skipped.
    {"k7/2x/8/8/8/8/8/7K w - - 0 1", "k7/8/8/8/8/8/8/7K w - - 0 1"},
  };
  for (const Case& c : cases) {
    Pos pos(c.in);
    EXPECT_EQ(pos.Fen(), c.out) << c.in;
    ExpectConsistent(pos.p);
  }
  Pos start;
  EXPECT_EQ(start->ply, 0);
  // The king adds nothing: 800 + 800 + 830 + 1200 + 1200 = 4830.
  EXPECT_EQ(start->material[WHITE], 8 * 100 + 2 * 400 + 2 * 415 + 2 * 600 + 1200);
  EXPECT_EQ(start->count[WP], 8);
  Pos black("8/8/8/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(black->ply, 1);
  Pos ten("4k3/8/8/8/8/8/8/4K3 b - - 0 10");
  // The ply is twice the full moves already completed, plus one when Black is to move: 2 * (10 -
  // 1) + 1 = 19.
  EXPECT_EQ(ten->ply, 19);
}

TEST(Fen, ShortTextLeavesPositionAlone) {
  Pos pos;
  uint64_t before = pos->hash;
  // A refusal has to come before the record is touched, otherwise the start position would be lost
  // half way through reading.
  EXPECT_EQ(SetFen(pos.p, "8/8"), 0);
  EXPECT_EQ(SetFen(pos.p, ""), 0);
  EXPECT_EQ(pos->hash, before);
  EXPECT_EQ(pos.Fen(), START_FEN);
}

TEST(Fen, SquareFromText) {
  EXPECT_EQ(SquareFromText("a8"), 0);
  EXPECT_EQ(SquareFromText("h1"), 63);
  // Numbering starts at a8 and runs along each rank downwards, so e3 is (8 - 3) * 8 + 4 = 44.
  EXPECT_EQ(SquareFromText("e3"), 44);
  for (const char* bad : {"a81", "e9", "i3", "e", "-", "", "E3"}) EXPECT_EQ(SquareFromText(bad), 64) << bad;
}

// Rights and en-passant squares without the pieces behind them are dropped,
// so no generated castling or en-passant capture can meet an empty square.
TEST(Fen, UnsupportedRightsAreDropped) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A castling right needs both king and rook on their home squares, so a king on d1 loses both.
  // An en-passant square must be empty, on the right rank for the side to move, and have the enemy
  // pawn just beyond it: d6 with White to move needs a black pawn on d5.
  const Case cases[] = {
    {"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1"},
    {"4k3/8/8/8/8/8/8/R3K2R b KQ - 0 1", "4k3/8/8/8/8/8/8/R3K2R b KQ - 0 1"},
    {"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", "4k3/8/8/8/8/8/8/R2K3R w - - 0 1"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"},
    {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1"},   // no victim
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1"},   // wrong rank
    {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/8/3n4/3pP3/8/8/8/4K3 w - - 0 1"},  // occupied
    {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1"},
    {"4k3/8/8/8/3Pp3/8/8/4K3 w - d3 0 1", "4k3/8/8/8/3Pp3/8/8/4K3 w - - 0 1"},   // wrong side
  };
  for (const Case& c : cases) EXPECT_EQ(Pos(c.in).Fen(), c.out) << c.in;
}

TEST(MakeMove, PlayAndTakeBackRestoresEverything) {
  // Each line: a position and a move; the move is played, checked, and taken back.
  struct Case {
    const char* fen;
    const char* move;
  };
  const Case cases[] = {
    {START_FEN, "e2e4"},
    {START_FEN, "g1f3"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6"},
    {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3"},
    {"4k2r/6P1/8/8/8/8/8/4K3 w - - 0 1", "g7h8q"},
    {"4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", "b2a1n"},
  };
  for (const Case& c : cases) {
    // The second record is set up separately from the same text, so it cannot be affected by the
    // move or its take-back.
    Pos pos(c.fen), before(c.fen);
    ASSERT_TRUE(pos.Play(c.move)) << c.fen << " " << c.move;
    ExpectConsistent(pos.p);
    UnmakeMove(pos.p);
    ExpectSameState(pos.p, before.p);
  }
}

TEST(MakeMove, FieldsAfterMoves) {
  Pos pos;
  ASSERT_TRUE(pos.Play("e2e4"));
  // The square is recorded after any double step, even though no black pawn stands beside e4 to
  // capture.
  EXPECT_EQ(pos->ep, E3);
  EXPECT_EQ(pos->fifty, 0);
  EXPECT_EQ(pos->side, BLACK);
  EXPECT_EQ(pos->ply, 1);
  EXPECT_EQ(pos->undo_count, 1);
  ASSERT_TRUE(pos.Play("g8f6"));
  EXPECT_EQ(pos->ep, 64);
  EXPECT_EQ(pos->fifty, 1);

  Pos castle("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(castle.Play("e1g1"));
  EXPECT_EQ(castle->board[G1], WK);
  EXPECT_EQ(castle->board[F1], WR);
  EXPECT_EQ(castle->board[H1], NOPIECE);
  EXPECT_EQ(castle->board[E1], NOPIECE);
  EXPECT_EQ(castle->king[WHITE], G1);
  // Castling replaces both White rights with the castled mark and leaves Black's rights alone. The
  // take-back below must bring back both rights, including the unused queen-side one.
  EXPECT_EQ(castle->castling, CASTLED_WK | CASTLE_BK | CASTLE_BQ);
  UnmakeMove(castle.p);
  EXPECT_EQ(castle->castling, CASTLE_WK | CASTLE_WQ | CASTLE_BK | CASTLE_BQ);

  Pos rook("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(rook.Play("a1a8"));  // takes the a8 rook: both queen-side rights go
  EXPECT_EQ(rook->castling, CASTLE_WK | CASTLE_BK);
  // The rook on a8 gives check, so Black must answer it. The king move drops Black's last right,
  // and h1h8 then drops White's.
  ASSERT_TRUE(rook.Play("e8d7"));
  ASSERT_TRUE(rook.Play("h1h8"));
  EXPECT_EQ(rook->castling, 0);

  Pos ep("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  ASSERT_TRUE(ep.Play("e5d6"));
  // The captured pawn stood on d5, not on the target square d6, so it has to be removed
  // separately.
  EXPECT_EQ(ep->board[D5], NOPIECE);
  EXPECT_EQ(ep->material[BLACK], 0);

  Pos promo("4k2r/6P1/8/8/8/8/8/4K3 w - - 0 1");
  ASSERT_TRUE(promo.Play("g7h8q"));
  // The pawn's 100 goes and the queen's 1200 comes in, while Black loses the rook's 600.
  EXPECT_EQ(promo->material[WHITE], 1200);
  EXPECT_EQ(promo->material[BLACK], 0);
  EXPECT_EQ(promo->count[WQ], 1);
  EXPECT_EQ(promo->count[WP], 0);
  EXPECT_EQ(promo->count[BR], 0);
}

TEST(MakeMove, IllegalMovesAreRefusedUnchanged) {
  struct Case {
    const char* fen;
    Move move;
  };
  const Case cases[] = {
    // A pinned knight.
    {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", MakeMoveWord(E2, C3, WN, 0, 0)},
    // Castling out of, through or into check.
    {"4k3/8/8/8/8/8/8/r3K2R w K - 0 1", MakeCastleWord(E1, G1, H1, WK)},
    {"4kr2/8/8/8/8/8/8/4K2R w K - 0 1", MakeCastleWord(E1, G1, H1, WK)},
    {"4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", MakeCastleWord(E1, G1, H1, WK)},
    {"4r3/8/8/8/8/8/8/4K2R w K - 0 1", MakeCastleWord(E1, G1, H1, WK)},
    {"3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", MakeCastleWord(E1, C1, A1, WK)},
  };
  for (const Case& c : cases) {
    Pos pos(c.fen), before(c.fen);
    EXPECT_EQ(MakeMove(pos.p, c.move), 0) << c.fen;
    ExpectSameState(pos.p, before.p);
  }
  // b1 may be attacked when castling queen side.
  Pos b1("1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  EXPECT_EQ(MakeMove(b1.p, MakeCastleWord(E1, C1, A1, WK)), 1);
}

TEST(MakeMove, NullMovePair) {
  Pos pos("rnbqkbnr/pppp1ppp/8/8/4Pp2/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3");
  Pos before("rnbqkbnr/pppp1ppp/8/8/4Pp2/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3");
  MakeNullMove(pos.p);
  EXPECT_EQ(pos->ep, 64);
  EXPECT_EQ(pos->side, WHITE);
  // f4 could take on e3: the pass drops that file from the key.
  ASSERT_NE(before->epkey, 0);
  EXPECT_EQ(pos->epkey, 0);
  EXPECT_EQ(pos->hash, before->hash ^ SIDE_KEY ^ EP_KEY[before->epkey]);
  EXPECT_EQ(pos->last_move, 0u);
  UnmakeNullMove(pos.p);
  ExpectSameState(pos.p, before.p);
  // Take-backs on an empty history do nothing.
  UnmakeNullMove(pos.p);
  UnmakeMove(pos.p);
  ExpectSameState(pos.p, before.p);
}

TEST(MakeMove, KeysFollowSideTermAndPawns) {
  // Same pieces and side to move, set from FEN or reached by a move: one key,
  // and Black to move differs from White to move by the side term.
  Pos moved;
  ASSERT_TRUE(moved.Play("e2e4"));
  Pos direct("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  Pos white("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(moved->hash, direct->hash);
  EXPECT_EQ(direct->hash, white->hash ^ SIDE_KEY);
  // A null move from either set-up lands on the other's key.
  MakeNullMove(white.p);
  EXPECT_EQ(white->hash, direct->hash);
  // Castling rights are in the key, and a move that takes one away lands on
  // the key of the set-up without it.
  EXPECT_NE(Pos("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1")->hash, Pos("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1")->hash);
  Pos rook("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(rook.Play("h1g1"));
  EXPECT_EQ(rook->hash, Pos("r3k2r/8/8/8/8/8/8/R3K1R1 b Qkq - 1 1")->hash);
  // The pawn key is the pawns alone: a piece move leaves it, a pawn move not.
  Pos knight;
  const uint64_t pawns = knight->pawnhash;
  ASSERT_TRUE(knight.Play("g1f3"));
  EXPECT_EQ(knight->pawnhash, pawns);
  ASSERT_TRUE(knight.Play("d7d5"));
  EXPECT_NE(knight->pawnhash, pawns);
  EXPECT_EQ(Pos("8/pppppppp/8/8/8/8/PPPPPPPP/4K2k b - - 0 1")->pawnhash, Pos()->pawnhash);
}

// The en-passant file is in the key only when the capture can really be
// made: a double step beside no enemy pawn, or one whose capture would
// expose the king, transposes to the set-up without the square.
TEST(MakeMove, EnPassantKeyOnlyWhenTheCaptureIsPossible) {
  struct Case {
    const char* fen;
    const char* move;
    const char* withoutSquare;
    bool keyed;
  };
  const Case cases[] = {
    {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", "e2e4", "4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", true},
    {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", "4k3/8/8/8/4P3/8/8/4K3 b - - 0 1", false},
    // The capture would open the fourth rank to the rook.
    {"8/8/8/8/R2p3k/8/4P3/4K3 w - - 0 1", "e2e4", "8/8/8/8/R2pP2k/8/8/4K3 b - - 0 1", false},
    {"8/8/8/7k/R2p4/8/4P3/4K3 w - - 0 1", "e2e4", "8/8/8/7k/R2pP3/8/8/4K3 b - - 0 1", true},
    // A pinned pawn may take along its pin; taking the pawn that shields
    // the king from the bishop may not be done.
    {"8/8/8/1k6/2p5/8/3P4/4KB2 w - - 0 1", "d2d4", "8/8/8/1k6/2pP4/8/8/4KB2 b - - 0 1", true},
    {"7B/8/8/8/2p5/8/3P4/k3K3 w - - 0 1", "d2d4", "7B/8/8/8/2pP4/8/8/k3K3 b - - 0 1", false},
    {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1", "c2c4",
     "rnbqkbnr/ppp1pppp/8/8/2PpP3/8/PP1P1PPP/RNBQKBNR b KQkq - 0 1", true},
  };
  for (const Case& c : cases) {
    Pos moved(c.fen);
    ASSERT_TRUE(moved.Play(c.move)) << c.fen;
    Pos plain(c.withoutSquare);
    EXPECT_EQ(moved->hash == plain->hash, !c.keyed) << c.fen;
    EXPECT_EQ(moved->epkey != 0, c.keyed) << c.fen;
    // Set up with the square, the position has the moved one's key.
    char fen[FEN_BUFFER];
    Pos again(GetFen(moved.p, fen));
    EXPECT_EQ(again->hash, moved->hash) << fen;
    // A pass drops the file from the key again.
    MakeNullMove(moved.p);
    MakeNullMove(plain.p);
    EXPECT_EQ(moved->hash, plain->hash) << c.fen;
  }
}

TEST(Repetition, CountsBackToTheLastIrreversibleMove) {
  Pos pos;
  // The current position counts as its own first occurrence, so an empty history gives 1.
  EXPECT_EQ(RepetitionCount(pos.p), 1);
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_TRUE(pos.Play(m));
  EXPECT_EQ(RepetitionCount(pos.p), 2);
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_TRUE(pos.Play(m));
  EXPECT_EQ(RepetitionCount(pos.p), 3);
  ASSERT_TRUE(pos.Play("e2e4"));
  EXPECT_EQ(RepetitionCount(pos.p), 1);
  // A null move ends the scan too.
  Pos n;
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_TRUE(n.Play(m));
  MakeNullMove(n.p);
  MakeNullMove(n.p);
  // Two passes cancel the side term and restore a key seen earlier, so a scan that ran past them
  // would count more than 1.
  EXPECT_EQ(RepetitionCount(n.p), 1);
}

// The scan entry by entry: every entry back to the last capture, pawn move
// or pass, that one included.
int FullRepetitionScan(const Position* pos) {
  int count = 1;
  for (int i = pos->undo_count - 1; i >= 0; i--) {
    const UndoEntry& e = pos->undo[i];
    // An entry holds the key from before its move. The comparison comes ahead of the break so that
    // the position before an irreversible move is still counted.
    if (e.hash == pos->hash) count++;
    const Move m = e.move;
    if (m == 0 || MoveCaptured(m) != 0 || Kind(MovePiece(m)) == PAWN) break;
  }
  return count;
}

// Random games that often take their own last move back, with passes,
// take-backs, captures, pawn moves, a set-up move count above the history's
// length and a history emptied as the front-end does: the short scan must
// count as the full one everywhere.
TEST(Repetition, ShortScanCountsAsTheFullOne) {
  const char* fens[] = {
    "4k3/1r6/8/8/8/8/6R1/4K1N1 w - - 0 1",
    "r3k3/2n5/8/3p4/4P3/8/1B6/R3K2R b KQq - 37 60",
    "6k1/5pp1/8/8/8/8/5PP1/3QR1K1 w - - 99 80",
  };
  // The fixed seed makes the walk the same on each run, so a failing step can be reproduced.
  XorShift rng{0x2545F4914F6CDD1DULL};
  int repeated = 0, passes = 0;
  for (const char* fen : fens) {
    Pos pos(fen);
    for (int step = 0; step < 4000; step++) {
      const int n = pos->undo_count;
      const uint64_t r = rng.Next() >> 8;
      // A side in check may not pass, as its king could then be taken.
      const bool inCheck = IsAttacked(pos.p, pos->king[pos->side], pos->opp);
      if (n > 500) {
        // Only the history is emptied. The board and the fifty count stay, so the count can exceed
        // the number of entries left to scan.
        pos->undo_count = 0;
      } else if (r % 16 == 0 && !inCheck) {
        MakeNullMove(pos.p);
        passes++;
      } else if (r % 16 == 1 && n > 0) {
        // A zero move marks a pass, which needs its own take-back routine.
        if (pos->undo[n - 1].move == 0) UnmakeNullMove(pos.p);
        else UnmakeMove(pos.p);
      } else {
        GenerateAll(pos.p, 1);
        const MoveList& ml = moveLists[1];
        Move back = 0;
        if (n >= 2 && r % 4 != 0)
          for (int i = 0; i < ml.moveCount; i++) {
            // The side to move made its own last move two entries back. Playing it in reverse is
            // what makes repetitions frequent; after a pass that entry is zero and there is
            // nothing to reverse.
            const Move m = ml.entries[i].move, own = pos->undo[n - 2].move;
            if (own && MoveFrom(m) == MoveTo(own) && MoveTo(m) == MoveFrom(own)) back = m;
          }
        bool played = back && MakeMove(pos.p, back);
        // Generated moves may still be illegal, hence the retries. A refused move leaves the
        // position unchanged, so the same list stays valid, and the count test prevents a division
        // by zero.
        for (int tries = 0; !played && tries < 20 && ml.moveCount > 0; tries++)
          played = MakeMove(pos.p, ml.entries[rng.Next() % ml.moveCount].move);
        if (!played) SetFen(pos.p, fen);  // mate, stalemate or bad luck: start again
      }
      ASSERT_EQ(RepetitionCount(pos.p), FullRepetitionScan(pos.p)) << pos.Fen() << " step " << step;
      repeated += RepetitionCount(pos.p) >= 2;
    }
  }
  // The walks do repeat, and pass.
  EXPECT_GT(repeated, 500);
  // Guards against a walk that misses the cases it is meant to cover. One step in 16 of 12000
  // draws a pass, about 750, less those drawn while in check.
  EXPECT_GT(passes, 200);
}

TEST(Attacks, DirectAttackersOnly) {
  Pos start;
  EXPECT_TRUE(IsAttacked(start.p, F3, WHITE));
  EXPECT_FALSE(IsAttacked(start.p, F3, BLACK));
  Bitboard f3 = BB_SINGLE[E2] | BB_SINGLE[G2] | BB_SINGLE[G1];
  EXPECT_EQ(AttackersOf(start.p, F3, WHITE), f3);
  Pos blocked("4k3/8/8/8/8/8/P7/R3K3 w - - 0 1");
  EXPECT_FALSE(IsAttacked(blocked.p, A8, WHITE));
  Pos open("4k3/8/8/8/8/8/1P6/R3K3 w - - 0 1");
  EXPECT_TRUE(IsAttacked(open.p, A8, WHITE));
  Pos battery("4k3/8/8/8/8/8/3R4/3QK3 w - - 0 1");
  // The queen on d1 stands behind the rook and is not counted, since only pieces with a clear line
  // to the square are.
  EXPECT_EQ(AttackersOf(battery.p, D8, WHITE), BB_SINGLE[D2]);
  Pos pawn("4k3/8/8/8/8/8/3p4/4K3 w - - 0 1");
  EXPECT_TRUE(IsAttacked(pawn.p, C1, BLACK));
  EXPECT_TRUE(IsAttacked(pawn.p, E1, BLACK));
  Pos whitePawns("4k3/8/8/8/8/8/8/PPPPKPPP w - - 0 1");
  // A white pawn attacks upwards, so none can attack the first rank. Pawns placed there test that
  // the lookup does not run off the board's edge or wrap round.
  for (int s = A1; s <= H1; s++) EXPECT_FALSE(AttackersOf(whitePawns.p, s, WHITE) & whitePawns->bitboards[WP]);
}

TEST(Notation, CoordinatesBothWays) {
  char buf[MOVE_BUFFER];
  EXPECT_STREQ(MoveToCoord(MakeMoveWord(E2, E4, WP, 0, 0), buf), "e2e4");
  EXPECT_STREQ(MoveToCoord(MakeMoveWord(G7, H8, WP, BR, WQ), buf), "g7h8q");
  EXPECT_STREQ(MoveToCoord(MakeMoveWord(B2, A1, BP, 0, BN), buf), "b2a1n");
  Pos start;
  EXPECT_EQ(MoveFromCoord(start.p, "e2e4"), MakeMoveWord(E2, E4, WP, 0, 0));
  EXPECT_EQ(MoveFromCoord(start.p, "e2e5"), MakeMoveWord(E2, E5, WP, 0, 0));
  EXPECT_EQ(MoveFromCoord(start.p, "e2e4q"), MakeMoveWord(E2, E4, WP, 0, WQ));
  Pos castle("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  EXPECT_EQ(MoveFromCoord(castle.p, "e1g1"), MakeCastleWord(E1, G1, H1, WK));
  for (const char* bad : {"e3e4", "e2e4Q", "e2e4x", "e2", "e2e4e5", "", "i2e4", "e2e9"})
    EXPECT_EQ(MoveFromCoord(start.p, bad), 0u) << bad;
  Pos ep("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  EXPECT_EQ(MoveFromCoord(ep.p, "e5d6"), MakeMoveWord(E5, D6, WP, BP, 0));
}

TEST(Notation, MirrorSwapsColoursAndRanks) {
  Pos start;
  MirrorPosition(start.p);
  EXPECT_EQ(start.Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  ExpectConsistent(start.p);
  const char* fen = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R3K2R w KQ - 3 10";
  Pos twice(fen);
  MirrorPosition(twice.p);
  EXPECT_EQ(twice.Fen(), "r3k2r/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b kq - 3 10");
  MirrorPosition(twice.p);
  EXPECT_EQ(twice.Fen(), fen);
  Pos castled("4k3/8/8/8/8/8/8/5RK1 w - - 0 1");
  // FEN has no way to express that a side has castled, so the mark is set directly.
  castled->castling = CASTLED_WK;
  MirrorPosition(castled.p);
  EXPECT_EQ(castled->king[BLACK], G8);
  EXPECT_EQ(castled->castling, CASTLED_BK);
  Pos ep("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  MirrorPosition(ep.p);
  // Mirroring turns rank r into 9 - r and keeps the file, so d6 becomes d3.
  EXPECT_EQ(ep->ep, D3);
}

// The attack queries against their definition (one-step attackers from the
// tables, sliders with a free between set) on every square of a few busy
// positions, for both colours.
TEST(Attacks, AgreeWithTheDefinitionEverywhere) {
  const char* fens[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "1q2k1b1/8/8/3QB3/8/8/8/R3K2R b KQ - 0 1",
  };
  for (const char* fen : fens) {
    Pos p(fen);
    const Bitboard occupied = ~p->bitboards[NOPIECE];
    for (int side = WHITE; side <= BLACK; side++)
      for (int sq = 0; sq < 64; sq++) {
        // A pawn of one side attacks sq from exactly those squares that an enemy pawn on sq would
        // attack, hence the table of the other colour. The colour is the low bit of a piece code,
        // so WP | side selects that side's pawns.
        Bitboard expect = (BB_PAWN_ATTACKS[1 - side][sq] & p->bitboards[WP | side]) |
                          (BB_KNIGHT_ATTACKS[sq] & p->bitboards[WN | side]) |
                          (BB_KING_ATTACKS[sq] & p->bitboards[WK | side]);
        Bitboard diagonal = (p->bitboards[WB | side] | p->bitboards[WQ | side]) & BB_BISHOP_ATTACKS[sq];
        Bitboard straight = (p->bitboards[WR | side] | p->bitboards[WQ | side]) & BB_ROOK_ATTACKS[sq];
        // Queens are in both slider sets. The between set must leave out its end squares, or the
        // slider on t would block itself.
        for (int t = 0; t < 64; t++)
          if (((diagonal | straight) & BB_SINGLE[t]) && !(BB_BETWEEN[t][sq] & occupied))
            expect |= BB_SINGLE[t];
        ASSERT_EQ(AttackersOf(p.p, sq, side), expect) << fen << " square " << sq;
        ASSERT_EQ(IsAttacked(p.p, sq, side), expect != 0) << fen << " square " << sq;
      }
  }
}
