// The position checker: it passes every position the board code produces
// (also from hostile FEN text) and names each kind of corruption.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "board/check.h"
#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"

namespace {

const char* const FENS[] = {
  START_FEN,
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
  "8/2P5/8/8/8/8/5p2/k1K5 b - - 0 60",
  // Set-ups the reader accepts: no kings, pawns on the back ranks, rights
  // and an en-passant square the placement cannot support, the side not to
  // move in check.
  "8/8/8/8/8/8/8/8 b KQkq e3 0 1",
  "P3k2p/8/8/8/8/8/8/p3K2P w - - 0 1",
  "4k3/8/8/8/8/8/8/4K2R w KQkq d6 0 1",
  "4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1",
  "KKkk4/PPpp4/8/8/8/8/8/8 w - - 0 1",
  // Chess960: king and rook changing places, the king or the rook staying,
  // the rook passing over the king, rights next to en passant.
  "1r2kr2/pp1bqppp/2np1n2/2b1p3/2B1P3/2NP1N2/PP1BQPPP/1R3KR1 w GBfb - 0 1",
  "1rk3r1/pp3ppp/2n1bn2/2ppp3/2PPP3/2N1BN2/PP3PPP/1RK3R1 w GBgb - 0 1",
  "rk5r/pppq1ppp/2n1bn2/4p3/4P3/2N1BN2/PPPQ1PPP/R5KR w HAha - 0 1",
  "1rkr3b/pp2pppp/n4n2/2pP4/8/5N2/PPP1PPPP/1RKR1N1B w DBdb c6 0 5",
};

// Plays every move of the list two plies deep; the checker must pass after
// each make and each take-back.
void WalkChecked(Position* pos, int list, int plies) {
  // Each ply fills its own list: the recursion uses list + 1, because the loop here is still
  // reading this one.
  GenerateAll(pos, list);
  for (int i = 0; i < moveLists[list].moveCount; i++) {
    Move m = moveLists[list].entries[i].move;
    if (MakeMove(pos, m)) {
      const char* fault = PositionFault(pos);
      ASSERT_EQ(fault, nullptr) << fault;
      if (plies > 1) WalkChecked(pos, list + 1, plies - 1);
      UnmakeMove(pos);
    }
    // A move that MakeMove refuses is not unmade here, so this check also covers the state a
    // refusal leaves behind.
    const char* fault = PositionFault(pos);
    ASSERT_EQ(fault, nullptr) << fault;
  }
  // Runs at every node, after all moves are taken back. EXPECT lets the take-back follow even when
  // the check fails.
  MakeNullMove(pos);
  EXPECT_TRUE(PositionOk(pos));
  UnmakeNullMove(pos);
  EXPECT_TRUE(PositionOk(pos));
}

}  // namespace

TEST(PositionCheck, PassesSetUpsMovesAndMirrors) {
  Position pos;
  for (const char* fen : FENS) {
    ASSERT_TRUE(SetFen(&pos, fen));
    const char* fault = PositionFault(&pos);
    EXPECT_EQ(fault, nullptr) << fen << ": " << fault;
    WalkChecked(&pos, 1, 2);
    // The walk has undone its moves by now, so this mirrors the position as set up; the mirror
    // image is checked but not walked.
    MirrorPosition(&pos);
    fault = PositionFault(&pos);
    EXPECT_EQ(fault, nullptr) << "mirrored " << fen << ": " << fault;
  }
}

TEST(PositionCheck, NamesEachCorruption) {
  struct Case {
    const char* fault;
    std::function<void(Position*)> spoil;
  };
  const Case cases[] = {
    {"bitboard disagrees with the board", [](Position* p) { p->bitboards[WN] ^= BB_SINGLE[E4]; }},
    {"bitboard disagrees with the board", [](Position* p) { p->bitboards[14] |= BB_SINGLE[E4]; }},
    {"bitboard disagrees with the board", [](Position* p) { p->board[E4] = WN; }},
    {"piece count disagrees with the board", [](Position* p) { p->count[BQ]++; }},
    {"material disagrees with the board", [](Position* p) { p->material[BLACK] -= 100; }},
    {"white king square is wrong", [](Position* p) { p->king[WHITE] = D1; }},
    {"black king square is wrong", [](Position* p) { p->king[BLACK] = 64; }},
    {"hash disagrees with the board, side, rights or en-passant square", [](Position* p) { p->hash ^= SIDE_KEY; }},
    {"hash disagrees with the board, side, rights or en-passant square", [](Position* p) { p->hash ^= HASH_KEY[WP][E2]; }},
    {"hash disagrees with the board, side, rights or en-passant square", [](Position* p) { p->castling &= ~CASTLE_WK; }},
    {"hash disagrees with the board, side, rights or en-passant square", [](Position* p) { p->pawnhash ^= 1; }},
    {"opp is not the other colour", [](Position* p) { p->opp = p->side; }},
    {"side is neither colour", [](Position* p) { p->side = 2; }},
    {"castling right without its king and rook", [](Position* p) {
       RemovePiece(p, H1);
       p->count[WR]--;
       p->material[WHITE] -= VALUE[WR];
     }},
    {"en-passant square without its pawn", [](Position* p) { p->ep = E3; }},
    {"undo_count out of range", [](Position* p) { p->undo_count = MAX_UNDO + 1; }},
  };
  for (const Case& c : cases) {
    Position pos;
    ASSERT_TRUE(SetFen(&pos, START_FEN));
    ASSERT_TRUE(PositionOk(&pos));
    c.spoil(&pos);
    const char* fault = PositionFault(&pos);
    EXPECT_STREQ(fault, c.fault);
  }
}

TEST(PositionCheck, SecondKingOfAColourStaysOffTheBoard) {
  Position pos;
  ASSERT_TRUE(SetFen(&pos, "K1K4k/8/8/8/8/8/8/k7 w - - 0 1"));
  char fen[FEN_BUFFER];
  // The reader goes from a8 towards h1 and keeps the first king of each colour, so the kings on c8
  // and a1 leave empty squares.
  EXPECT_STREQ(GetFen(&pos, fen), "K6k/8/8/8/8/8/8/8 w - - 0 1");
  EXPECT_EQ(pos.king[WHITE], A8);
  EXPECT_EQ(pos.king[BLACK], H8);
  EXPECT_EQ(pos.count[WK], 1);
  EXPECT_TRUE(PositionOk(&pos));
}
