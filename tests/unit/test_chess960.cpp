// Chess960: castling from any start, the two FEN forms of its rights, its
// move texts in each mode, and its perft counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "board/check.h"
#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "movegen/perft.h"
#include "movegen/san.h"
#include "shell/mode.h"

namespace {

// The output form for one test, put back afterwards.
struct Mode {
  bool uci = uciMode, xboard = xboardMode, c960 = chess960Mode;
  Mode(bool u, bool x, bool c) {
    uciMode = u;
    xboardMode = x;
    chess960Mode = c;
  }
  ~Mode() {
    uciMode = uci;
    xboardMode = xboard;
    chess960Mode = c960;
  }
};

std::string Fen(const Position* pos) {
  char buf[FEN_BUFFER];
  return GetFen(pos, buf);
}

std::string CastlingField(const Position* pos) {
  std::stringstream s(Fen(pos));
  std::string field;
  for (int i = 0; i < 3; i++) s >> field;
  return field;
}

// The generated castling moves of the side to move.
std::vector<Move> Castlings(const Position* pos) {
  GenerateAll(pos, 1);
  std::vector<Move> out;
  for (int i = 0; i < moveLists[1].moveCount; i++)
    if (IsCastle(moveLists[1].entries[i].move)) out.push_back(moveLists[1].entries[i].move);
  return out;
}

}  // namespace

// Rows of the table are checked against stockfish; the deep ones run in
// bench/perft960.py.
TEST(Chess960, PerftTable) {
  std::ifstream file(std::string(SORLET_TEST_DATA) + "/perft960.txt");
  ASSERT_TRUE(file.good());
  const uint64_t LIMIT = 2000000;
  std::string line;
  int positions = 0, ran = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream parts(line);
    std::string fen, field;
    std::getline(parts, fen, ';');
    Position* pos = NewPosition();
    ASSERT_TRUE(SetFen(pos, fen.c_str()));
    ASSERT_NE(pos->castling & 15, 0) << "rights lost: " << fen;
    positions++;
    while (std::getline(parts, field, ';')) {
      int depth = 0;
      unsigned long long expect = 0;
      ASSERT_EQ(sscanf(field.c_str(), "D%d %llu", &depth, &expect), 2) << field;
      if (expect > LIMIT) continue;
      EXPECT_EQ(PerftNodes(pos, depth), expect) << fen << " depth " << depth;
      ran++;
    }
    EXPECT_EQ(PositionFault(pos), nullptr) << fen;
    FreePosition(pos);
  }
  EXPECT_GE(positions, 20);
  EXPECT_GT(ran, 80);
}

// Both FEN forms, in the modes that read them; each right drops without its
// king or rook, and a later letter for a right already named is passed over.
TEST(Chess960, CastlingFieldsRead) {
  struct Case {
    bool c960;
    const char* fen;
    int rights;
    int rooks[4];  // per right, 64 without it
  };
  const int N = 64;
  const Case cases[] = {
    // Shredder-FEN in either mode.
    {false, "rkrbbqnn/pppppppp/8/8/8/8/PPPPPPPP/RKRBBQNN w CAca - 0 1", 15, {C1, A1, C8, A8}},
    {true, "rkrbbqnn/pppppppp/8/8/8/8/PPPPPPPP/RKRBBQNN w CAca - 0 1", 15, {C1, A1, C8, A8}},
    // X-FEN: KQkq are the outermost rooks in Chess960 mode; in standard
    // mode they need the king on e and the rooks on a and h.
    {true, "nnbbqrkr/pppppppp/8/8/8/8/PPPPPPPP/NNBBQRKR w KQkq - 0 1", 15, {H1, F1, H8, F8}},
    {false, "nnbbqrkr/pppppppp/8/8/8/8/PPPPPPPP/NNBBQRKR w KQkq - 0 1", 0, {N, N, N, N}},
    {true, "4k3/8/8/8/8/8/8/RR2K1RR w KQ - 0 1", 3, {H1, A1, N, N}},
    // X-FEN's file letter for an inner rook.
    {true, "4k3/8/8/8/8/8/8/RR2K1RR w GB - 0 1", 3, {G1, B1, N, N}},
    {false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 15, {H1, A1, H8, A8}},
    {true, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 15, {H1, A1, H8, A8}},
    // Not in place: no rook on the file, the king off its back rank, the
    // letter on the king's own file, a right with no king at all.
    {false, "4k3/8/8/8/8/8/8/R3K3 w HA - 0 1", 2, {N, A1, N, N}},
    {false, "r7/4k3/8/8/8/8/8/R3K2R w HAha - 0 1", 3, {H1, A1, N, N}},
    {false, "4k3/8/8/8/8/8/8/R3K2R w E - 0 1", 0, {N, N, N, N}},
    {true, "8/8/8/8/8/8/8/R6R w KQ - 0 1", 0, {N, N, N, N}},
    {true, "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", 0, {N, N, N, N}},
    // Black's letters are lower case: an upper-case F is no black right.
    {false, "1r3kr1/8/8/8/8/8/8/4K3 w FB - 0 1", 0, {N, N, N, N}},
    {false, "1r3kr1/8/8/8/8/8/8/4K3 w gb - 0 1", 12, {N, N, G8, B8}},
    // The first letter for a right holds; other characters add nothing.
    {true, "4k3/8/8/8/8/8/8/RR2K1RR w GKxyz-/ - 0 1", 1, {G1, N, N, N}},
  };
  for (const Case& c : cases) {
    Mode mode(false, false, c.c960);
    Position* pos = NewPosition();
    ASSERT_TRUE(SetFen(pos, c.fen));
    EXPECT_EQ(pos->castling, c.rights) << c.fen;
    for (int i = 0; i < 4; i++) EXPECT_EQ(pos->castleRook[i], c.rooks[i]) << c.fen << " right " << i;
    EXPECT_EQ(PositionFault(pos), nullptr) << c.fen;
    FreePosition(pos);
  }
}

// The rights as each mode writes them, and that each form reads back in its
// own mode to the same rights.
TEST(Chess960, CastlingFieldsWritten) {
  struct Case {
    const char* fen;
    const char* standard;  // standard mode (console, xboard normal)
    const char* uci;       // UCI_Chess960
    const char* xboard;    // xboard fischerandom
  };
  const Case cases[] = {
    {START_FEN, "KQkq", "KQkq", "KQkq"},
    {"nnbbqrkr/pppppppp/8/8/8/8/PPPPPPPP/NNBBQRKR w HFhf - 0 1", "HFhf", "HFhf", "KQkq"},
    {"4k3/8/8/8/8/8/8/RR2K1RR w GB - 0 1", "GB", "GB", "GB"},
    {"4k3/8/8/8/8/8/8/RR2K1RR w HA - 0 1", "KQ", "KQ", "KQ"},
    {"r3k1r1/8/8/8/8/8/8/R3K2R w HAga - 0 1", "HAga", "HAga", "KQkq"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "-", "-", "-"},
  };
  for (const Case& c : cases) {
    const struct {
      bool uci, xboard, c960;
      const char* want;
    } modes[] = {{false, false, false, c.standard}, {true, false, true, c.uci}, {false, true, true, c.xboard}};
    for (const auto& m : modes) {
      Mode mode(m.uci, m.xboard, m.c960);
      Position* pos = NewPosition();
      Position* again = NewPosition();
      ASSERT_TRUE(SetFen(pos, c.fen));
      EXPECT_EQ(CastlingField(pos), m.want) << c.fen;
      ASSERT_TRUE(SetFen(again, Fen(pos).c_str()));
      EXPECT_EQ(again->castling, pos->castling) << Fen(pos);
      for (int i = 0; i < 4; i++) EXPECT_EQ(again->castleRook[i], pos->castleRook[i]) << Fen(pos);
      FreePosition(pos);
      FreePosition(again);
    }
  }
}

// Castling in its odd forms: where king and rook end, what the take-back
// restores, the rights and the key, and the move's text in every mode.
TEST(Chess960, CastlingMovesAndTexts) {
  struct Case {
    const char* fen;
    const char* text960;   // king takes rook
    const char* textStd;   // in standard mode
    const char* san;
    int king, rook;        // where they end
  };
  const Case cases[] = {
    // The king does not move.
    {"rk5r/8/8/8/8/8/8/R5KR w HA - 0 1", "g1h1", "g1h1", "O-O", G1, F1},
    {"rk5r/8/8/8/8/8/8/R5KR w HA - 0 1", "g1a1", "g1a1", "O-O-O", C1, D1},
    // King and rook change places.
    {"4k3/8/8/8/8/8/8/1R3KR1 w G - 0 1", "f1g1", "f1g1", "O-O", G1, F1},
    {"4k3/8/8/8/8/8/8/2RK4 w C - 0 1", "d1c1", "d1c1", "O-O-O", C1, D1},
    // The rook passes over the king, which stays.
    {"4k3/8/8/8/8/8/8/1RK5 w B - 0 1", "c1b1", "c1b1", "O-O-O", C1, D1},
    // The king crosses five squares.
    {"4k3/8/8/8/8/8/8/1KR5 w C - 0 1", "b1c1", "b1c1", "O-O", G1, F1},
    // The rook does not move.
    {"1r2kr2/8/8/8/8/8/8/4K3 b fb - 0 1", "e8f8", "e8f8", "O-O", G8, F8},
    {"1r2kr2/8/8/8/8/8/8/4K3 b fb - 0 1", "e8b8", "e8b8", "O-O-O", C8, D8},
    // Standard chess: the king's two-square move unless Chess960 is on.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", "e1g1", "O-O", G1, F1},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8a8", "e8c8", "O-O-O", C8, D8},
  };
  for (const Case& c : cases) {
    Position* pos = NewPosition();
    Position* before = NewPosition();
    ASSERT_TRUE(SetFen(pos, c.fen));
    CopyPosition(before, pos);
    Move m = 0;
    {
      Mode mode(true, false, true);
      m = MoveFromCoord(pos, c.text960);
      ASSERT_TRUE(IsCastle(m)) << c.fen;
      char text[MOVE_BUFFER];
      EXPECT_STREQ(MoveToCoord(m, text), c.text960);
    }
    {
      Mode mode(false, false, false);
      char text[MOVE_BUFFER];
      EXPECT_STREQ(MoveToCoord(m, text), c.textStd);
      EXPECT_EQ(MoveFromCoord(pos, c.textStd), m) << c.textStd;
      EXPECT_STREQ(MoveToSan(pos, m, text), c.san);
    }
    {
      Mode mode(false, true, true);
      char text[MOVE_BUFFER];
      EXPECT_STREQ(MoveToCoord(m, text), c.san);
      EXPECT_EQ(MoveFromCoord(pos, c.san), m);
    }
    const std::vector<Move> listed = Castlings(pos);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), m), 1) << c.fen;
    ASSERT_EQ(MakeMove(pos, m), 1) << c.fen;
    const int side = before->side;
    EXPECT_EQ(pos->board[c.king], WK | side) << c.fen;
    EXPECT_EQ(pos->board[c.rook], WR | side) << c.fen;
    EXPECT_EQ(pos->king[side], c.king);
    EXPECT_EQ(pos->castling & (3 << (2 * side)), 0) << c.fen;
    EXPECT_EQ(PositionFault(pos), nullptr) << c.fen;
    UnmakeMove(pos);
    EXPECT_EQ(Fen(pos), Fen(before));
    EXPECT_EQ(pos->hash, before->hash);
    EXPECT_EQ(memcmp(pos->bitboards, before->bitboards, sizeof pos->bitboards), 0) << c.fen;
    EXPECT_EQ(PositionFault(pos), nullptr) << c.fen;
    FreePosition(pos);
    FreePosition(before);
  }
}

// Listed but refused: the king in check, a square it crosses or reaches
// attacked, and a rook that shielded the king's new square before it moved.
// Not listed: a square between blocked, also by the other rook.
TEST(Chess960, IllegalCastlings) {
  struct Case {
    const char* fen;
    size_t listed;
    int legal;
  };
  const Case cases[] = {
    {"4k3/8/8/8/8/8/8/qR3K2 w B - 0 1", 1, 0},
    {"1k6/8/8/b7/8/8/8/1K5R w H - 0 1", 1, 0},
    {"4k3/8/8/8/8/8/8/1RK1r2R w HB - 0 1", 1, 0},
    {"4k3/8/8/8/8/8/6p1/4K2R w H - 0 1", 1, 0},
    {"4k3/8/8/8/8/8/8/1K1N3R w H - 0 1", 0, 0},
    // Queen side is blocked by the king-side rook; king side is free.
    {"4k3/8/8/8/8/8/8/RKR5 w CA - 0 1", 1, 1},
  };
  for (const Case& c : cases) {
    Position* pos = NewPosition();
    ASSERT_TRUE(SetFen(pos, c.fen));
    const std::vector<Move> listed = Castlings(pos);
    EXPECT_EQ(listed.size(), c.listed) << c.fen;
    const std::string fen = Fen(pos);
    for (Move m : listed) {
      EXPECT_EQ(MakeMove(pos, m), c.legal) << c.fen;
      if (c.legal) UnmakeMove(pos);
      EXPECT_EQ(Fen(pos), fen);
    }
    FreePosition(pos);
  }
}

// A right goes with its own rook, moved or taken on its square, and both
// with the king; the key follows the rights as in standard chess.
TEST(Chess960, RightsFollowTheirRooks) {
  const char* fen = "1r2k1r1/8/8/8/8/8/6N1/1R2K1R1 w GBgb - 0 1";
  struct Case {
    const char* move;
    const char* rights;
  };
  const Case cases[] = {
      {"g1h1", "Bgb"}, {"b1a1", "Ggb"}, {"e1d1", "gb"}, {"g2f4", "GBgb"},
  };
  for (const Case& c : cases) {
    Position* pos = NewPosition();
    ASSERT_TRUE(SetFen(pos, fen));
    const Move m = MoveFromCoord(pos, c.move);
    ASSERT_EQ(MakeMove(pos, m), 1) << c.move;
    EXPECT_EQ(CastlingField(pos), c.rights) << c.move;
    EXPECT_EQ(PositionFault(pos), nullptr) << c.move;
    FreePosition(pos);
  }
  // A capture on the rook's square takes the right of the side taken from.
  Position* pos = NewPosition();
  ASSERT_TRUE(SetFen(pos, "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1"));
  ASSERT_EQ(MakeMove(pos, MoveFromCoord(pos, "g1g8")), 1);
  EXPECT_EQ(CastlingField(pos), "Bb");
  EXPECT_EQ(PositionFault(pos), nullptr);
  // The same rights mask gives the same castling key as in standard chess.
  Position* standard = NewPosition();
  ASSERT_TRUE(SetFen(standard, "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1"));
  Position* shuffled = NewPosition();
  ASSERT_TRUE(SetFen(shuffled, "4k3/8/8/8/8/8/8/1R2K1R1 w GB - 0 1"));
  uint64_t pieces = HASH_KEY[WR][A1] ^ HASH_KEY[WR][H1] ^ HASH_KEY[WR][B1] ^ HASH_KEY[WR][G1];
  EXPECT_EQ(standard->hash ^ shuffled->hash, pieces);
  FreePosition(pos);
  FreePosition(standard);
  FreePosition(shuffled);
}

// Mirroring moves each right to the other colour with its rook reflected.
TEST(Chess960, MirrorKeepsTheRooks) {
  Position* pos = NewPosition();
  ASSERT_TRUE(SetFen(pos, "2r1k2r/8/8/8/8/8/8/1R2K1R1 w GBhc - 0 1"));
  MirrorPosition(pos);
  EXPECT_EQ(CastlingField(pos), "HCgb");
  EXPECT_EQ(PositionFault(pos), nullptr);
  EXPECT_EQ(Castlings(pos).size(), 2u);  // Black to move, with its rooks on b8 and g8
  FreePosition(pos);
}
