// A fingerprint of the evaluation: every score over the nodes of short move
// trees from the test fixtures, with the full window and with windows at the
// edges of the lazy exit, folded into one number. A rewrite of the
// evaluation that keeps this number scores every one of these positions the
// same.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/classic/evaluate.h"
#include "frontend/state.h"
#include "movegen/movegen.h"
#include "search/tt.h"
#include "movegen/movelist.h"
#include "tests/unit/xorshift.h"

namespace {

struct Fingerprint {
  uint64_t hash = 1469598103934665603ULL;
  uint64_t evaluations = 0;
  void Add(int score) {
    hash = (hash ^ (uint32_t)score) * 1099511628211ULL;
    evaluations++;
  }
};

// The lazy exit fires one centipawn beyond a bishop's worth of material on
// either side of the window: each edge is taken from both sides.
void AddScores(Position* pos, Fingerprint* fp) {
  const int m = (pos->material[WHITE] - pos->material[BLACK]) * (pos->side == WHITE ? 1 : -1);
  const int windows[][2] = {
    {-50000, 50000}, {-50, 50},           {0, 1},
    {-50000, m - 416}, {-50000, m - 415}, {m + 415, 50000}, {m + 416, 50000},
  };
  for (const auto& w : windows) fp->Add(Evaluate(pos, w[0], w[1]));
}

void Walk(Position* pos, int depth, Fingerprint* fp) {
  AddScores(pos, fp);
  if (depth == 0) return;
  GenerateAll(pos, depth);
  const MoveList& ml = moveLists[depth];
  for (int i = 0; i < ml.moveCount; i++) {
    if (!MakeMove(pos, ml.entries[i].move)) continue;
    Walk(pos, depth - 1, fp);
    UnmakeMove(pos);
  }
}

// The first four fields of each line (FEN, EPD or perft fixture), so that
// every line reads as a position with counters 0 1.
std::vector<std::string> Positions(const char* file) {
  std::vector<std::string> out;
  std::ifstream in(std::string(SORLET_TEST_DATA) + "/" + file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string field, fen;
    for (int i = 0; i < 4 && words >> field; i++) fen += field + " ";
    if (!fen.empty()) out.push_back(fen + "0 1");
  }
  return out;
}

Fingerprint WalkFixture(const char* file, int depth, bool fullFen) {
  uciMode = true;
  if (!hashTable) AllocHash();
  uciMode = false;
  Fingerprint fp;
  Position* pos = NewPosition();
  std::vector<std::string> fens;
  if (fullFen) {
    std::ifstream in(std::string(SORLET_TEST_DATA) + "/" + file);
    for (std::string line; std::getline(in, line);) fens.push_back(line);
  } else {
    fens = Positions(file);
  }
  EXPECT_FALSE(fens.empty()) << file;
  for (const std::string& fen : fens) {
    EXPECT_EQ(SetFen(pos, fen.c_str()), 1) << fen;
    Walk(pos, depth, &fp);
  }
  FreePosition(pos);
  return fp;
}

// Boards no game reaches: pieces of any kind anywhere, pawns on the edge
// ranks, missing or extra kings, from a fixed-seed generator.
Fingerprint WalkRandomBoards(int count) {
  uciMode = true;
  if (!hashTable) AllocHash();
  uciMode = false;
  Fingerprint fp;
  Position* pos = NewPosition();
  XorShift rng{0x853C49E6748FEA9BULL};
  auto next = [&rng] { return rng.Next(); };
  const char* PIECES = "PNBRQKpnbrqk";
  for (int i = 0; i < count; i++) {
    std::string fen;
    const int density = 4 + (int)(next() % 24);  // percent of squares taken
    for (int row = 0; row < 8; row++) {
      int empty = 0;
      for (int col = 0; col < 8; col++) {
        if ((int)(next() % 100) < density) {
          if (empty) fen += std::to_string(empty);
          empty = 0;
          fen += PIECES[next() % 12];
        } else {
          empty++;
        }
      }
      if (empty) fen += std::to_string(empty);
      if (row < 7) fen += "/";
    }
    fen += i % 2 ? " b - - 0 " : " w - - 0 ";
    fen += std::to_string(1 + (int)(next() % 20));
    EXPECT_EQ(SetFen(pos, fen.c_str()), 1) << fen;
    AddScores(pos, &fp);
  }
  FreePosition(pos);
  return fp;
}

TEST(EvalChecksum, ScoresOverRandomBoards) {
  Fingerprint fp = WalkRandomBoards(20000);
  EXPECT_EQ(fp.evaluations, 140000u);
  EXPECT_EQ(fp.hash, 6230054587861597816ULL);
}

TEST(EvalChecksum, ScoresOverMoveTrees) {
  struct {
    const char* file;
    int depth;
    bool fullFen;  // keep the move counters (the early-queen rule reads them)
    uint64_t evaluations, hash;
  } cases[] = {
    {"perft.txt", 3, false, 1945685, 13456007494662281115ULL},
    {"tactics.epd", 2, false, 157143, 2950905601073895124ULL},
    {"mirror.fen", 2, true, 1345190, 13874368386586353352ULL},
  };
  for (const auto& c : cases) {
    Fingerprint fp = WalkFixture(c.file, c.depth, c.fullFen);
    EXPECT_EQ(fp.evaluations, c.evaluations) << c.file;
    EXPECT_EQ(fp.hash, c.hash) << c.file;
  }
}

}  // namespace
