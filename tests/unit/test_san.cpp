#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/position.h"
#include "movegen/san.h"

namespace {

struct SanCase {
  const char* fen;
  const char* move;  // coordinate text of a legal move
  const char* san;
};

std::string San(const char* fen, const char* coord) {
  Position* pos = NewPosition();
  EXPECT_TRUE(SetFen(pos, fen)) << fen;
  char before[FEN_BUFFER], after[FEN_BUFFER], out[MOVE_BUFFER];
  GetFen(pos, before);
  Move m = MoveFromCoord(pos, coord);
  EXPECT_NE(m, 0u) << coord;
  std::string san = MoveToSan(pos, m, out);
  // Notation works on a copy: the position is left exactly as it was.
  EXPECT_STREQ(GetFen(pos, after), before);
  FreePosition(pos);
  return san;
}

const SanCase SAN_CASES[] = {
    // Pawns: captures always name the origin file, en passant included.
    {START_FEN, "e2e4", "e4"},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    {"3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q"},
    {"3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8r", "exd8=R"},
    {"3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", "e8=N"},
    {"4k3/8/8/8/8/8/6p1/4K2R b - - 0 1", "g2h1q", "gxh1=Q"},
    {"4k3/8/8/8/8/8/6p1/4K2R b - - 0 1", "g2g1b", "g1=B"},
    // Castling for both colours; other king moves are plain king moves.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", "Kf1"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", "Rxa8"},
    // Disambiguation: file first, then rank, then the full square.
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nfd2"},
    {"4k3/8/8/8/8/5N2/3n4/1N2K3 w - - 0 1", "b1d2", "Nbxd2"},
    {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
    {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
    {"4k3/8/8/8/8/R6R/8/4K3 w - - 0 1", "a3d3", "Rad3"},
    {"k7/8/8/8/4Q2Q/8/K7/7Q w - - 0 1", "h4e1", "Qh4e1"},
    {"k7/8/8/8/4Q2Q/8/K7/7Q w - - 0 1", "e4e1", "Qee1"},
    {"k7/8/8/8/4Q2Q/8/K7/7Q w - - 0 1", "h1e1", "Q1e1"},
    // Only legal rivals of the same piece code count.
    {"4r1k1/8/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1c3", "Nc3"},
    {"6k1/8/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1c3", "Nbc3"},
    {"4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", "b1d2", "Nd2"},
    {"4k3/8/8/8/8/5n2/8/1N2K3 b - - 0 1", "f3d2", "Nd2"},
};

TEST(San, Table) {
  for (const SanCase& c : SAN_CASES)
    EXPECT_EQ(San(c.fen, c.move), c.san) << c.fen << "  " << c.move;
}

TEST(San, NoCheckMarksAndCoordinateFallback) {
  // A mating move is written without "#"; the caller adds marks.
  EXPECT_EQ(San("6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8"), "Ra8");
  Position* pos = NewPosition();
  SetFen(pos, START_FEN);
  char out[MOVE_BUFFER];
  EXPECT_STREQ(MoveToSan(pos, MakeMoveWord(E2, E4, NOPIECE, 0, 0), out), "e2e4");
  FreePosition(pos);
}

}  // namespace
