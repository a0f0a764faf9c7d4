// The training-data generator: the record layout, the rules that end and
// call a game, which positions are kept, and whole games in process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "search/score.h"
#include "search/options.h"
#include "search/style.h"
#include "tools/datagen/adjudicate.h"
#include "tools/datagen/datasearch.h"
#include "tools/datagen/game.h"
#include "tools/datagen/opening.h"
#include "tools/datagen/record.h"

namespace {

// Checks the path of a self-play game into training data, from its opening to its packed 32-byte
// records. The smaller tests take one step each: packing and unpacking, the score streaks and
// chess rules that end a game, the verdict on one position, and the random opening plies. The
// fixture's tests then run PlayGame whole and compare its records with the trace, with a replay of
// the same game, and with the ply cap. Style and search set-up are process-wide, so the fixture
// sets them up before each game test and puts the style back after it.
const std::string DATA = SORLET_TEST_DATA;

// The caller owns the position and must free it. A FEN that fails to parse is reported but does
// not stop the test.
Position* PositionOf(const char* fen) {
  Position* pos = NewPosition();
  EXPECT_EQ(SetFen(pos, fen), 1) << fen;
  return pos;
}

std::string FenOf(const Position* pos) {
  char fen[FEN_BUFFER];
  return GetFen(pos, fen);
}

// The placement and side of a FEN, what a record keeps.
std::string PlacementAndSide(const std::string& fen) {
  // The cut falls at the second space: "8/8/8/8/8/8/8/8 w - - 0 1" becomes "8/8/8/8/8/8/8/8 w".
  const size_t first = fen.find(' ');
  return fen.substr(0, fen.find(' ', first + 1));
}

// The bytes of the format, spelt out for one position: black king e8 (4),
// white king e1 (60), white rook h1 (63); black to move.
TEST(DataRecord, LaysOutTheFormat) {
  Position* pos = PositionOf("4k3/8/8/8/8/8/8/4K2R b K - 0 1");
  // The score is negative to show its sign, and 517 is above 255, so the ply needs both of its
  // bytes.
  const DataRecord r = PackRecord(pos, -123, 517);
  unsigned char bytes[32];
  memcpy(bytes, &r, sizeof bytes);
  const uint64_t occ = 1ULL << 4 | 1ULL << 60 | 1ULL << 63;
  // The lowest byte comes first: bit 4 makes byte 0 equal 0x10, and bits 60 and 63 make byte 7
  // equal 0x90.
  for (int i = 0; i < 8; i++) EXPECT_EQ(bytes[i], (unsigned char)(occ >> (8 * i))) << i;
  // Piece codes follow the set bits upward, two to a byte with the low half first. The third
  // piece, the rook, therefore sits alone in byte 9 with a zero high half.
  EXPECT_EQ(bytes[8], BK | WK << 4);
  EXPECT_EQ(bytes[9], WR);
  for (int i = 10; i < 24; i++) EXPECT_EQ(bytes[i], 0) << i;
  // In two's complement -123 is 0xFF85, so byte 24 holds 0x85 and byte 25 holds 0xFF.
  EXPECT_EQ(bytes[24] | bytes[25] << 8, (-123) & 0xFFFF);
  EXPECT_EQ(bytes[26], 0);  // the result comes with the game's end
  EXPECT_EQ(bytes[27], 1);
  EXPECT_EQ(bytes[28] | bytes[29] << 8, 517);
  EXPECT_EQ(bytes[30] | bytes[31], 0);
  FreePosition(pos);
}

TEST(DataRecord, UnpacksWhatItPacks) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",  // all 32, every byte used
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b - - 0 1",
      "k7/8/8/8/8/8/8/7K w - - 0 1",  // a8 and h1: the first and last bits
      "8/1P4k1/8/8/8/8/6p1/K7 b - - 0 1",
  };
  // One target serves all the records, so unpacking must also clear the last position: the two
  // bare kings come after fuller boards.
  Position* back = NewPosition();
  for (const char* fen : fens) {
    Position* pos = PositionOf(fen);
    const DataRecord r = PackRecord(pos, 42, 3);
    ASSERT_TRUE(UnpackRecord(r, back)) << fen;
    // Castling rights, the en passant square and the clocks are left out of the comparison,
    // because a record does not carry them.
    EXPECT_EQ(PlacementAndSide(FenOf(back)), PlacementAndSide(fen));
    FreePosition(pos);
  }
  FreePosition(back);
}

TEST(DataRecord, RefusesWhatNoPositionHas) {
  Position* pos = PositionOf("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  const DataRecord good = PackRecord(pos, 0, 0);
  struct Case {
    const char* what;
    // Each spoiler damages one thing in a record of three pieces: pieces[0] holds the two kings,
    // the low half of pieces[1] the rook, and its high half must stay zero.
    void (*spoil)(DataRecord*);
  };
  const Case cases[] = {
      {"code 1", [](DataRecord* r) { r->pieces[1] = 1; }},
      {"code 14", [](DataRecord* r) { r->pieces[1] = 14; }},
      {"a code past the pieces", [](DataRecord* r) { r->pieces[1] |= WP << 4; }},
      {"no black king", [](DataRecord* r) { r->pieces[0] = (uint8_t)(WR | WK << 4); }},
      {"two white kings", [](DataRecord* r) { r->pieces[1] = WK; }},
      {"33 pieces", [](DataRecord* r) { r->occ = ~0ULL; }},
      {"side 2", [](DataRecord* r) { r->stm = 2; }},
  };
  Position* back = NewPosition();
  // The undamaged record has to unpack first; otherwise the refusals below could come from
  // something other than the damage.
  ASSERT_TRUE(UnpackRecord(good, back));
  for (const Case& c : cases) {
    DataRecord r = good;
    c.spoil(&r);
    EXPECT_FALSE(UnpackRecord(r, back)) << c.what;
  }
  FreePosition(back);
  FreePosition(pos);
}

// Each case: the scores (white's view) from game ply 0 on, and the ply and
// ending at which the rules call the game.
TEST(Adjudication, CallsGamesOnStreaks) {
  // Read with the cases: a win is called at 1000 or more for 3 plies running, a draw within 10 of
  // zero for 3 plies, counted from ply 4. Thus zeros at plies 0 to 3 count for nothing, and 10,
  // -10, 0 at plies 4 to 6 call the draw at 6.
  const AdjudicationRules rules = {1000, 3, 4, 10, 3, 400};
  struct Case {
    const char* what;
    std::vector<int> scores;
    int ply, ending, result;
  };
  const Case cases[] = {
      {"white ahead", {0, 1000, 1200, 1500}, 3, END_WIN_CALLED, RESULT_WHITE_WINS},
      {"black ahead", {-1000, -999, -1000, -1000, -1001}, 4, END_WIN_CALLED, RESULT_BLACK_WINS},
      {"a mate score counts", {1000, MATE - 5, MATE - 3}, 2, END_WIN_CALLED, RESULT_WHITE_WINS},
      {"a streak broken", {1000, 1000, 999, 1000, 1000}, -1, END_NONE, 0},
      {"sides swap", {1000, 1000, -1000, -1000}, -1, END_NONE, 0},
      {"level, but early", {0, 0, 0, 0, 500}, -1, END_NONE, 0},
      {"level from the draw ply", {0, 0, 0, 0, 10, -10, 0}, 6, END_DRAW_CALLED, RESULT_DRAW},
      {"level broken", {0, 0, 0, 0, 10, 11, -10, 5}, -1, END_NONE, 0},
  };
  for (const Case& c : cases) {
    // The streaks live in the adjudicator between calls, so each game must begin with a zeroed
    // one.
    Adjudicator a = {0, 0, 0};
    int ending = END_NONE, result = -1, ply = 0;
    for (; ply < (int)c.scores.size(); ply++) {
      ending = Adjudicate(&a, rules, c.scores[ply], ply, &result);
      // Leaving here keeps ply at the index of the score that called the game, which is compared
      // below.
      if (ending != END_NONE) break;
    }
    EXPECT_EQ(ending, c.ending) << c.what;
    if (c.ending == END_NONE) continue;
    EXPECT_EQ(ply, c.ply) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
  // Streaks of 0 plies turn a rule off.
  const AdjudicationRules off = {1000, 0, 0, 10, 0, 400};
  Adjudicator a = {0, 0, 0};
  int result;
  // A bare test of streak against length would hold at once with a length of 0, so both a winning
  // and a level score must pass without a call.
  for (int ply = 0; ply < 50; ply++) {
    EXPECT_EQ(Adjudicate(&a, off, ply % 2 ? 5000 : 0, ply, &result), END_NONE);
    EXPECT_EQ(Adjudicate(&a, off, 0, ply, &result), END_NONE);
  }
}

TEST(Adjudication, EndsGamesByTheRules) {
  struct Case {
    const char* fen;
    int ending, result;
  };
  const Case cases[] = {
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", END_MATE, RESULT_WHITE_WINS},
      {"8/8/8/8/8/6k1/6q1/7K w - - 0 1", END_MATE, RESULT_BLACK_WINS},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", END_STALEMATE, RESULT_DRAW},
      {"7k/8/6K1/8/8/8/8/R7 b - - 100 80", END_FIFTY, RESULT_DRAW},
      // A mate on the hundredth half-move is a mate.
      {"R6k/8/6K1/8/8/8/8/8 b - - 100 80", END_MATE, RESULT_WHITE_WINS},
      {"7k/8/6K1/8/8/8/8/R7 b - - 99 80", END_NONE, RESULT_DRAW},
      {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", END_MATERIAL, RESULT_DRAW},
      {"8/8/4k3/8/8/3KN3/8/8 w - - 0 1", END_MATERIAL, RESULT_DRAW},
      {"8/8/4kb2/8/8/3KB3/8/8 w - - 0 1", END_MATERIAL, RESULT_DRAW},  // both on dark squares
      {"8/8/4k1b1/8/8/3KB3/8/8 w - - 0 1", END_NONE, RESULT_DRAW},      // one light, one dark
      {"8/8/4k3/8/8/3KNN2/8/8 w - - 0 1", END_NONE, RESULT_DRAW},
      {"8/8/4k3/8/8/3KP3/8/8 w - - 0 1", END_NONE, RESULT_DRAW},
  };
  for (const Case& c : cases) {
    Position* pos = PositionOf(c.fen);
    int result = -1;
    EXPECT_EQ(RuleEnding(pos, &result), c.ending) << c.fen;
    // Without an ending the table's result is only a filler and is not compared.
    if (c.ending != END_NONE) {
      EXPECT_EQ(result, c.result) << c.fen;
    }
    // The whole FEN is compared, clocks included, so any move tried while looking for an ending
    // must be fully taken back.
    EXPECT_EQ(FenOf(pos), std::string(c.fen)) << "left as it was";
    FreePosition(pos);
  }
}

TEST(Adjudication, SeesTheThirdRepetition) {
  Position* pos = PositionOf(START_FEN);
  const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
  int result;
  for (int i = 0; i < 8; i++) {
    // The start position counts as its own first occurrence. At i = 4 it stands for the second
    // time, which is not yet a draw; the eighth move brings the third.
    EXPECT_EQ(RuleEnding(pos, &result), END_NONE) << i;
    ASSERT_TRUE(MakeMove(pos, MoveFromCoord(pos, moves[i])));
  }
  EXPECT_EQ(RuleEnding(pos, &result), END_REPETITION);
  FreePosition(pos);
}

TEST(GameRecords, KeepOnlyQuietScoredPositions) {
  struct Case {
    const char* fen;
    const char* move;
    int score, ply;
    bool scored;
    int verdict;
  };
  // White is not in check here and f1b5 captures nothing, so the rows using this position vary
  // only the move, score, ply or scored flag.
  const char* quiet = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  const Case cases[] = {
      {quiet, "f1b5", 30, 10, true, KEEP},
      {quiet, "f3e5", 30, 10, true, SKIP_TACTICAL},  // a capture
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", 900, 10, true, SKIP_TACTICAL},
      {"4k3/8/8/8/8/8/3PpP2/4K3 b - - 0 1", "e2e1r", 0, 10, true, SKIP_TACTICAL},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", 0, 10, true, SKIP_TACTICAL},  // en passant
      {"4k3/8/8/8/4r3/8/8/4K3 w - - 0 1", "e1d1", -500, 10, true, SKIP_CHECK},
      {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2", -50, 10, true, SKIP_CHECK},  // a capture too
      {quiet, "f1b5", MATE_BOUND, 10, true, SKIP_MATE},
      {quiet, "f1b5", -MATE_BOUND, 10, true, SKIP_MATE},
      {quiet, "f1b5", MATE_BOUND - 1, 10, true, KEEP},
      {quiet, "f1b5", 30, 3, true, SKIP_EARLY},
      {quiet, "f1b5", 30, 10, false, SKIP_UNSCORED},
  };
  for (const Case& c : cases) {
    Position* pos = PositionOf(c.fen);
    const DataSearchResult s = {MoveFromCoord(pos, c.move), c.score, c.scored};
    // A move text that does not fit its position would make the verdict meaningless, so it stops
    // the test.
    ASSERT_NE(s.move, 0u) << c.move;
    // The last argument is the first ply that may be kept: ply 3 is too early. Check outranks
    // tactical, as the king's capture on e2 shows, and a score of exactly MATE_BOUND already
    // counts as mate.
    EXPECT_EQ(KeepVerdict(pos, s, c.ply, 4), c.verdict) << c.fen << " " << c.move;
    FreePosition(pos);
  }
}

// Whole games at a small budget, in process.
struct SelfPlay : testing::Test {
  Book book;
  GameParams params;
  // The stop flag handed to PlayGame; it stays 0, so games run to their own end.
  const volatile sig_atomic_t never = 0;
  void SetUp() override {
    int skipped = 0;
    // A fatal failure in SetUp keeps the test body from running, so no game starts without a book.
    ASSERT_TRUE(LoadBook((DATA + "/datagen-book.epd").c_str(), &book, &skipped));
    ASSERT_GE(book.fens.size(), 4u);
    EXPECT_EQ(skipped, 1);  // the fixture's one broken line
    params = {{1500, 0}, 1, 3, 0, 99, {1000, 6, 60, 10, 10, 200}};
    InitDataSearch(1, DATA_EVAL_HAND);
  }
  void TearDown() override { searchOptions.style = STYLE_CLASSIC; }
};

// Every record is a kept line of the trace, in order, with the game's
// result; every line's verdict is the rule's for its own position.
TEST_F(SelfPlay, RecordsAreTheKeptPositions) {
  for (uint64_t game = 0; game < 3; game++) {
    std::vector<DataRecord> records;
    FILE* trace = tmpfile();
    ASSERT_NE(trace, nullptr);
    const GameOutcome o = PlayGame(params, book, game, &records, trace, &never);
    EXPECT_NE(o.ending, END_NONE);
    // The stream was just written, and must be repositioned before it is read.
    rewind(trace);
    char line[512];
    size_t kept = 0;
    int lines = 0;
    while (fgets(line, sizeof line, trace)) {
      lines++;
      char fen[128], move[16], verdict[16];
      int score;
      // The widths leave room for the terminating zero, 127 characters in fen[128] and 15 in the
      // others. A line reads as FEN, move, score and verdict, parted by semicolons.
      ASSERT_EQ(sscanf(line, "%127[^;];%15[^;];%d;%15s", fen, move, &score, verdict), 4) << line;
      Position* pos = PositionOf(fen);
      const Move m = MoveFromCoord(pos, move);
      ASSERT_TRUE(MakeMove(pos, m)) << line;
      // The move is made only to prove it legal; the checks and the packing below need the
      // position before it.
      UnmakeMove(pos);
      const bool check = IsAttacked(pos, pos->king[pos->side], pos->opp);
      const bool mate = score >= MATE_BOUND || score <= -MATE_BOUND;
      // The order matters where several reasons hold: mate goes before check, and check before
      // tactical.
      const char* want = mate ? "mate" : check ? "check" : IsTactical(m) ? "tactical" : "kept";
      EXPECT_STREQ(verdict, want) << line;
      if (!strcmp(verdict, "kept")) {
        ASSERT_LT(kept, records.size());
        const DataRecord& r = records[kept++];
        // The trace has no ply, so it is borrowed from the record, and this comparison cannot
        // catch a wrong one. The lower bound below and the rising order after the loop test it
        // instead.
        DataRecord expect = PackRecord(pos, score, r.ply);
        expect.result = (uint8_t)o.result;
        EXPECT_EQ(memcmp(&r, &expect, sizeof r), 0) << line;
        EXPECT_GE(r.ply, params.randomMin);
      }
      FreePosition(pos);
    }
    fclose(trace);
    // With the bound check inside the loop, this pairs records and kept lines one to one.
    EXPECT_EQ(kept, records.size());
    EXPECT_GT(lines, 0);
    for (size_t i = 1; i < records.size(); i++) EXPECT_GT(records[i].ply, records[i - 1].ply);
  }
}

TEST_F(SelfPlay, AGameIsItsSeedAndNumber) {
  std::vector<DataRecord> a, b, c, d;
  const GameOutcome oa = PlayGame(params, book, 5, &a, nullptr, &never);
  PlayGame(params, book, 6, &c, nullptr, &never);  // another game between the two
  const GameOutcome ob = PlayGame(params, book, 5, &b, nullptr, &never);
  params.seed++;
  PlayGame(params, book, 5, &d, nullptr, &never);
  // Two empty games would compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(oa.plies, ob.plies);
  EXPECT_EQ(oa.ending, ob.ending);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(memcmp(a.data(), b.data(), a.size() * sizeof(DataRecord)), 0);
  // Sizes are compared first, so memcmp does not read past the shorter game.
  const bool same = c.size() == a.size() && !memcmp(c.data(), a.data(), a.size() * sizeof(DataRecord));
  EXPECT_FALSE(same) << "another game number plays another game";
  const bool sameSeed = d.size() == a.size() && !memcmp(d.data(), a.data(), a.size() * sizeof(DataRecord));
  EXPECT_FALSE(sameSeed) << "another seed plays another game";
}

TEST_F(SelfPlay, AStoppedGameLeavesNothing) {
  // Three records stand in for earlier games; a stopped game must neither add to them nor remove
  // them.
  std::vector<DataRecord> records(3);
  const volatile sig_atomic_t stop = 1;
  const GameOutcome o = PlayGame(params, book, 0, &records, nullptr, &stop);
  EXPECT_EQ(o.ending, END_NONE);
  EXPECT_EQ(records.size(), 3u) << "what was there before stays";
}

TEST_F(SelfPlay, APlyCapDraws) {
  // Level scores count only from ply 60 in these rules, so no draw can be called before the cap.
  // Plies run from 0, so the last possible record is at ply 11.
  params.rules.maxPly = 12;
  std::vector<DataRecord> records;
  const GameOutcome o = PlayGame(params, book, 1, &records, nullptr, &never);
  ASSERT_EQ(o.ending, END_PLY_CAP);
  EXPECT_EQ(o.plies, 12);
  ASSERT_FALSE(records.empty());
  for (const DataRecord& r : records) {
    EXPECT_EQ(r.result, RESULT_DRAW);
    EXPECT_LT(r.ply, 12);
  }
}

TEST(Openings, RandomPliesAreLegalAndSeeded) {
  Book book;
  Position* a = NewPosition();
  Position* b = NewPosition();
  for (uint64_t game = 0; game < 20; game++) {
    DataRng r1 = GameRng(7, game), r2 = GameRng(7, game);
    ASSERT_TRUE(SetOpening(a, book, 6, &r1));
    ASSERT_TRUE(SetOpening(b, book, 6, &r2));
    EXPECT_EQ(FenOf(a), FenOf(b));
    // Each random ply leaves one entry to undo, so six were really played.
    EXPECT_EQ(a->undo_count, 6);
    // The side that just moved must not have left its king attacked, which would make the last
    // random move illegal.
    EXPECT_FALSE(IsAttacked(a, a->king[a->opp], a->side)) << FenOf(a);
  }
  // From a position without a legal move, no random ply.
  Book mated;
  // Black is mated here: asking for no random ply succeeds, asking for one must fail.
  mated.fens.push_back("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
  DataRng r = GameRng(1, 0);
  EXPECT_TRUE(SetOpening(a, mated, 0, &r));
  EXPECT_FALSE(SetOpening(a, mated, 1, &r));
  FreePosition(a);
  FreePosition(b);
}

}  // namespace
