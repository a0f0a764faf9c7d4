// Whether the EPD runner counts the engine's move as the expected one.
#include <gtest/gtest.h>
#include "tools/epd.h"
#include "board/position.h"

namespace {

struct JudgeCase {
  const char* line;
  const char* move;  // coordinate text of the engine's move
  bool right;
};

const JudgeCase JUDGE_CASES[] = {
  // SAN with or without check marks, and coordinate form.
  {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;", "d1d8", true},
  {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8;", "d1d8", true},
  {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm d1d8;", "d1d8", true},
  {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;", "d1d7", false},
  // Disambiguated SAN: the plain "Nd2" occurs in neither line.
  {"4k3/8/8/8/8/5N2/8/1N2K3 w - - bm Nbd2;", "b1d2", true},
  {"4k3/8/8/8/8/5N2/8/1N2K3 w - - bm Nbd2;", "f3d2", false},
  // Promotion in both notations; the wrong piece is not the right move.
  {"8/4P3/8/8/8/8/k7/4K3 w - - bm e8=Q;", "e7e8q", true},
  {"8/4P3/8/8/8/8/k7/4K3 w - - bm e7e8q;", "e7e8q", true},
  {"8/4P3/8/8/8/8/k7/4K3 w - - bm e8=Q;", "e7e8n", false},
  // "am" inverts unless a "bm" is there too; no operations: never right.
  {"3r2k1/5ppp/8/3p4/8/8/5PPP/3Q2K1 w - - am Qxd5;", "d1d5", false},
  {"3r2k1/5ppp/8/3p4/8/8/5PPP/3Q2K1 w - - am Qxd5;", "d1d4", true},
  {"3r2k1/5ppp/8/3p4/8/8/5PPP/3Q2K1 w - - am Qxd5; bm Qd4;", "d1d4", true},
  {"3r2k1/5ppp/8/3p4/8/8/5PPP/3Q2K1 w - - am Qxd5; bm Qd4;", "d1d3", false},
  {"3r2k1/5ppp/8/3p4/8/8/5PPP/3Q2K1 w - -", "d1d4", false},
};

TEST(EpdJudge, ExpectedMoves) {
  Position* pos = NewPosition();
  for (const JudgeCase& c : JUDGE_CASES) {
    ASSERT_TRUE(SetFen(pos, c.line));
    Move m = MoveFromCoord(pos, c.move);
    ASSERT_NE(m, 0u) << c.move;
    EXPECT_EQ(IsExpectedMove(pos, m, c.line), c.right) << c.line << " / " << c.move;
  }
  FreePosition(pos);
}

}  // namespace
