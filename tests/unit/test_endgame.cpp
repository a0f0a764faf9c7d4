// The modern style's endgame knowledge: exact draws by material and by the
// wrong rook's pawn, the near misses that stay wins, the drive of KBNK, the
// scale factors of drawish endings, the same verdict for both colours, and
// searches of the draws that come back as draws. Each classification was
// checked against Stockfish's score.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/modern/endgame.h"
#include "eval/modern/evaluate.h"
#include "search/options.h"
#include "search/search.h"
#include "search/style.h"

namespace {

struct DrawCase {
  const char* fen;
  int rule;
};

// Stockfish scores each of these within a pawn and three quarters of 0 at
// depth 20 or more (the same-coloured bishops: no mate exists at all).
const DrawCase DRAWS[] = {
  {"8/8/8/4k3/8/8/8/4KN2 w - - 0 1", ENDGAME_NO_MATE},
  {"8/8/4k3/8/8/8/8/2B1K3 b - - 0 1", ENDGAME_NO_MATE},
  {"8/8/8/3k4/8/8/8/2NNK3 w - - 0 1", ENDGAME_NO_MATE},
  {"8/8/8/3k4/8/8/8/2NNK3 b - - 0 1", ENDGAME_NO_MATE},
  // Two knights and the defender to move at the edge, its king in the box.
  {"6k1/8/6K1/8/8/8/2N5/3N4 b - - 0 1", ENDGAME_NO_MATE},
  // A minor against a minor: bishops of both colourings, knight and bishop.
  {"8/8/3bk3/8/8/3BK3/8/8 w - - 0 1", ENDGAME_NO_MATE},
  {"8/8/2b1k3/8/8/3BK3/8/8 w - - 0 1", ENDGAME_NO_MATE},
  {"8/4k3/8/3n4/8/8/3B4/4K3 w - - 0 1", ENDGAME_NO_MATE},
  // Bishops all on light squares, for one side and for both.
  {"8/8/4k3/8/8/8/8/3BKB2 w - - 0 1", ENDGAME_NO_MATE},
  {"8/1b6/4k3/8/8/8/8/3BKB2 w - - 0 1", ENDGAME_NO_MATE},
  // The light bishop and the h-pawn, the king in the dark corner h8.
  {"7k/8/8/8/8/1B5P/8/6K1 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  {"7k/8/8/8/8/1B5P/8/6K1 b - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  {"6k1/8/8/8/8/5B1P/6K1/8 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  // Black's a-pawn and light bishop; doubled a-pawns with the dark bishop.
  {"8/8/8/8/4b3/p1k5/8/K7 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  {"k7/8/8/P7/P7/8/2K5/4B3 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  // The rook's pawn alone: the king beside the corner, or ahead on the file.
  {"1k6/8/1K6/P7/8/8/8/8 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  {"1k6/8/1K6/P7/8/8/8/8 b - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  {"8/1k6/8/8/8/K7/P7/8 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  {"8/8/k7/8/8/8/P7/2K5 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  {"8/8/8/k7/8/1K6/P7/8 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
  {"8/8/k7/8/K7/8/P7/8 w - - 0 1", ENDGAME_WRONG_ROOK_PAWN},
};

// Won for white: Stockfish finds the mate or scores three pawns or more,
// except KBBK and KBNK (above two pawns), the long KQKR (black to move) and
// the KRPKR wins (five pawns, seven for the Lucena position).
const char* const WINS[] = {
  "8/8/8/4k3/8/8/8/3QK3 w - - 0 1",
  "8/8/8/4k3/8/8/8/3RK3 w - - 0 1",
  "8/8/8/4k3/8/8/8/2B1KB2 w - - 0 1",
  "8/8/8/4k3/8/8/8/4KBN1 w - - 0 1",
  "8/8/8/4k3/8/8/8/2B1KN2 b - - 0 1",
  "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1",
  "4k3/8/4K3/4P3/8/8/8/8 b - - 0 1",
  "8/8/2k5/8/8/3r4/8/4K2Q b - - 0 1",
  "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
  "8/8/2KP4/8/8/6k1/r7/5R2 w - - 0 1",
  "8/1K6/2P5/8/8/6k1/r7/4R3 w - - 0 1",
  // Near misses of the draws: the rook's pawn runs before the king comes,
  // the bishop covers h8, a second pawn, a pawn for two knights to mate against.
  "7k/8/P7/1K6/8/8/8/8 w - - 0 1",
  "k7/8/8/8/8/7P/2B5/6K1 w - - 0 1",
  "8/7k/8/6KP/8/8/8/2B5 w - - 0 1",
  "7k/8/8/8/8/1B4PP/8/6K1 w - - 0 1",
  "k7/2K5/8/p7/N7/8/8/6N1 w - - 0 1",
};

struct ScaleCase {
  const char* fen;
  int eval;  // the evaluation's score for the side to move
  int rule;
  int score;
};

// Drawish endings keep a share of the score of the side they favour, out of
// 64; a pawn ahead on one wing is drawish only for the side with the pawn.
// Stockfish at depth 18 to 20 scores the scaled ones within 0.3 pawns of 0
// (the bishop against the knight at +1.3), and the others +1.9 or more,
// except opposite bishops beside queens or two rooks each (+0.2, +0.1) and
// the rooks with pawns on both wings (+0.2), which no rule here claims.
const ScaleCase SCALED[] = {
  // Opposite bishops alone a pawn and two pawns ahead; with three, no scale.
  {"8/4k3/1p2b3/8/1P1P4/2B5/4K3/8 w - - 0 1", 160, ENDGAME_OPPOSITE_BISHOPS, 60},
  {"8/4k3/4b3/8/1P1P4/2B5/4K3/8 w - - 0 1", 160, ENDGAME_OPPOSITE_BISHOPS, 100},
  {"8/4k3/4b3/8/1PPP4/2B5/4K3/8 w - - 0 1", 160, ENDGAME_NONE, 160},
  // With a rook each beside them; with queens or two rooks, no scale.
  {"4r3/4k3/1p2b3/8/1P1P4/2B5/4K3/4R3 w - - 0 1", 160, ENDGAME_OPPOSITE_BISHOPS, 120},
  {"3qk3/8/1p2b3/8/PP1P4/2B5/8/3QK3 w - - 0 1", 160, ENDGAME_NONE, 160},
  {"r3r3/4k2p/1p2b3/8/1P1P4/2B5/4K2P/R3R3 w - - 0 1", 160, ENDGAME_NONE, 160},
  // They hold for either side: a score for the side a pawn down shrinks too.
  {"8/4k3/1p2b3/8/1P1P4/2B5/4K3/8 w - - 0 1", -160, ENDGAME_OPPOSITE_BISHOPS, -60},
  // Pawnless: a rook against a bishop, a rook and knight against a rook,
  // and the lone rook's side when it is the one ahead.
  {"8/8/4k3/2b5/8/8/8/3RK3 w - - 0 1", 160, ENDGAME_PAWNLESS, 20},
  {"r7/8/4k3/8/8/2N5/8/3RK3 w - - 0 1", 160, ENDGAME_PAWNLESS, 40},
  {"r7/8/4k3/8/8/2N5/8/3RK3 w - - 0 1", -160, ENDGAME_PAWNLESS, -40},
  // Two bishops against a knight, a queen against two minors: too much for a scale.
  {"8/8/8/4k3/8/8/8/2BBK1n1 w - - 0 1", 160, ENDGAME_NONE, 160},
  {"8/8/2k5/3bn3/8/8/4K3/3Q4 w - - 0 1", 160, ENDGAME_NONE, 160},
  // A queen against a rook and a bishop.
  {"8/8/2k5/3rb3/8/8/4K3/3Q4 w - - 0 1", 160, ENDGAME_PAWNLESS, 40},
  // A pawn ahead on one wing, the pieces alike (black to win here);
  // with a pawn on the other wing too, no scale.
  {"r5k1/5ppp/8/8/8/8/6PP/3R2K1 b - - 0 1", 160, ENDGAME_ONE_WING, 100},
  {"r5k1/5ppp/8/8/8/8/6PP/3R2K1 b - - 0 1", -160, ENDGAME_NONE, -160},
  {"r5k1/p4ppp/8/8/8/8/P5PP/3R2K1 b - - 0 1", 160, ENDGAME_NONE, 160},
  // Bishops of one colour; a bishop against a knight counts as alike.
  {"5b2/4k3/1p6/8/1P1P4/8/4K3/2B5 w - - 0 1", 160, ENDGAME_ONE_WING, 100},
  {"5n2/4k3/1p6/8/1P1P4/8/4K3/2B5 w - - 0 1", 160, ENDGAME_ONE_WING, 100},
  // A pawn ahead in a pawn ending is no drawish ending.
  {"6k1/5ppp/8/8/8/8/6PP/6K1 b - - 0 1", 160, ENDGAME_NONE, 160},
};

// A modern search to depth from fresh tables; the last iteration's score.
// A bench search reads no input and prints nothing.
int ModernToDepth(Position* pos, int depth) {
  ResizeHash(4);
  searchOptions.multiPV = 1;
  searchOptions.style = STYLE_MODERN;
  SearchLimits limits = LimitsFor(MODE_BENCH, INFINITE_TIME);
  limits.depth = depth;
  const SearchResult r = RunSearch(pos, &limits, nullptr);
  searchOptions.style = STYLE_CLASSIC;
  return r.score;
}

struct EndgameTest : testing::Test {
  Position* pos = nullptr;
  std::unique_ptr<ModernEvalCache> cache{new ModernEvalCache};
  void SetUp() override {
    pos = NewPosition();
    ClearModernEvalCache(cache.get());
  }
  void TearDown() override { FreePosition(pos); }
  EndgameVerdict Judge() { return JudgeEndgame(pos, EvaluateModern(pos, cache.get())); }
  // The adjusted score from white's side.
  int White() {
    const int s = Judge().score;
    return pos->side == WHITE ? s : -s;
  }
};

TEST_F(EndgameTest, ExactDrawsWhateverTheEvaluationSays) {
  for (const DrawCase& c : DRAWS) {
    ASSERT_EQ(SetFen(pos, c.fen), 1) << c.fen;
    const EndgameVerdict v = Judge();
    EXPECT_EQ(v.rule, c.rule) << c.fen;
    EXPECT_EQ(v.score, 0) << c.fen;
    for (int eval : {-900, -1, 1, 900}) EXPECT_EQ(AdjustForEndgame(pos, eval), 0) << c.fen << " " << eval;
  }
}

TEST_F(EndgameTest, ShortSearchesOfTheDrawsAreDraws) {
  for (const DrawCase& c : DRAWS) {
    ASSERT_EQ(SetFen(pos, c.fen), 1) << c.fen;
    EXPECT_EQ(ModernToDepth(pos, 10), 0) << c.fen;
  }
}

TEST_F(EndgameTest, WinsAreNotScaledToDraws) {
  for (const char* fen : WINS) {
    ASSERT_EQ(SetFen(pos, fen), 1) << fen;
    EXPECT_GE(White(), 150) << fen;
  }
}

// The side ahead with no pawn and at most a minor piece cannot win; the
// side with the pawn keeps its score.
TEST_F(EndgameTest, MinorPieceAgainstPawnsCannotWin) {
  ASSERT_EQ(SetFen(pos, "8/8/4k3/8/8/2n5/6P1/6K1 b - - 0 1"), 1);
  EXPECT_EQ(JudgeEndgame(pos, 250).rule, ENDGAME_CANNOT_WIN);
  EXPECT_EQ(AdjustForEndgame(pos, 250), 0);
  EXPECT_EQ(AdjustForEndgame(pos, -250), -250);
  // Same-coloured bishops against a pawn.
  ASSERT_EQ(SetFen(pos, "8/8/4k3/8/8/8/6p1/3BKB2 w - - 0 1"), 1);
  EXPECT_EQ(AdjustForEndgame(pos, 600), 0);
  EXPECT_EQ(AdjustForEndgame(pos, -600), -600);
}

// KBNK replaces the score whatever the evaluation said, and rises as the
// lone king nears a corner of the bishop's colour: of each pair, the second
// scores more for the winner. A pawn for the lone king ends the rule.
TEST_F(EndgameTest, BishopAndKnightDriveToTheBishopsCorner) {
  const char* pairs[][2] = {
    // Light bishop: the dark corner h8 against the light corner h1.
    {"7k/8/8/8/8/5N2/3KB3/8 w - - 0 1", "8/8/8/8/8/5N2/3KB3/7k w - - 0 1"},
    // Dark bishop: the light corner a8 against the dark corner a1, black to win.
    {"K7/8/8/8/8/8/8/3kbn2 b - - 0 1", "8/8/8/8/8/8/8/K2kbn2 b - - 0 1"},
    // Along the edge toward the right corner, and from the centre to the edge.
    {"8/8/8/8/7k/2N5/3KB3/8 w - - 0 1", "8/8/8/8/8/2N5/3KB2k/8 w - - 0 1"},
    {"8/8/8/4k3/8/8/3K4/2B2N2 b - - 0 1", "8/8/8/8/7k/8/3K4/2B2N2 b - - 0 1"},
  };
  for (const auto& p : pairs) {
    int scores[2];
    for (int i = 0; i < 2; i++) {
      ASSERT_EQ(SetFen(pos, p[i]), 1) << p[i];
      const EndgameVerdict v = JudgeEndgame(pos, 0);
      EXPECT_EQ(v.rule, ENDGAME_KBNK) << p[i];
      EXPECT_EQ(v.score, JudgeEndgame(pos, 5000).score) << p[i];
      scores[i] = pos->count[WB] ? White() : -White();
      EXPECT_GT(scores[i], 300) << p[i];
    }
    EXPECT_GT(scores[1], scores[0]) << p[0] << " against " << p[1];
  }
  ASSERT_EQ(SetFen(pos, "8/8/8/4k3/8/3p4/8/4KBN1 w - - 0 1"), 1);
  EXPECT_NE(Judge().rule, ENDGAME_KBNK);
}

TEST_F(EndgameTest, ScaleFactorsFollowTheSideAhead) {
  for (const ScaleCase& c : SCALED) {
    ASSERT_EQ(SetFen(pos, c.fen), 1) << c.fen;
    const EndgameVerdict v = JudgeEndgame(pos, c.eval);
    EXPECT_EQ(v.rule, c.rule) << c.fen << " " << c.eval;
    EXPECT_EQ(v.score, c.score) << c.fen << " " << c.eval;
  }
}

// Each verdict is the same for the colour-flipped position: over the mirror
// fixture and the tables here.
TEST_F(EndgameTest, SameVerdictForBothColours) {
  std::vector<std::string> fens;
  std::ifstream in(std::string(SORLET_TEST_DATA) + "/mirror.fen");
  for (std::string line; std::getline(in, line);) fens.push_back(line);
  ASSERT_GE(fens.size(), 200u);
  for (const DrawCase& c : DRAWS) fens.push_back(c.fen);
  for (const char* fen : WINS) fens.push_back(fen);
  for (const ScaleCase& c : SCALED) fens.push_back(c.fen);
  for (const std::string& fen : fens) {
    ASSERT_EQ(SetFen(pos, fen.c_str()), 1) << fen;
    const EndgameVerdict v = Judge();
    MirrorPosition(pos);
    const EndgameVerdict m = Judge();
    EXPECT_EQ(v.rule, m.rule) << fen;
    EXPECT_EQ(v.score, m.score) << fen;
  }
}

// Set-ups without one king a side pass unchanged, and nothing reads a
// king square that is not there (the sanitizer build checks the reads).
TEST_F(EndgameTest, PositionsPlayNeverReaches) {
  const char* hostile[] = {
    "8/8/8/8/8/8/8/8 w - - 0 1",
    "8/8/8/8/8/8/8/BN5k w - - 0 1",
    "8/8/8/8/8/8/P7/7k b - - 0 1",
    "kkkkkkkk/8/8/8/8/8/8/KKKKKKKK w - - 0 1",
    "P6k/8/8/8/8/8/8/K7 b - - 0 1",
    "7k/8/8/8/8/8/8/K6P w - - 0 1",
  };
  for (const char* fen : hostile) {
    ASSERT_EQ(SetFen(pos, fen), 1) << fen;
    const EndgameVerdict v = JudgeEndgame(pos, 77);
    if (pos->count[WK] != 1 || pos->count[BK] != 1) {
      EXPECT_EQ(v.rule, ENDGAME_NONE) << fen;
      EXPECT_EQ(v.score, 77) << fen;
    }
  }
}

}  // namespace
