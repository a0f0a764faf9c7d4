/*
 * Builds nets from a seed and picks random legal moves for the network tests. PickMove draws from
 * LegalMoves and sorts out the rarer moves with KindOf. The randomness comes from an XorShift
 * generator, so results depend on the seed and on the order of the draws.
 */
#include "tests/unit/nnue_helpers.h"

#include <fstream>

#include "movegen/movegen.h"
#include "movegen/movelist.h"

std::unique_ptr<Net> RandomNet(uint64_t seed, int ftRange, int biasRange, int outRange) {
  XorShift rng{seed};
  // Range 3 takes the remainder by 7, 0 to 6, and shifts it to -3 to 3.
  auto uniform = [&](int range) { return (int)(rng.Next() % (uint64_t)(2 * range + 1)) - range; };
  std::unique_ptr<Net> net = ZeroNet();
  for (int16_t& w : net->ftWeights) w = (int16_t)uniform(ftRange);
  for (int16_t& b : net->ftBias) b = (int16_t)uniform(biasRange);
  for (auto& row : net->outWeights)
    for (int16_t& w : row) w = (int16_t)uniform(outRange);
  for (int32_t& b : net->outBias) b = uniform(1 << 20);
  return net;
}

std::vector<uint8_t> NetBytes(const Net* net) {
  std::vector<uint8_t> bytes(NET_FILE_BYTES);
  WriteNet(net, bytes.data());
  return bytes;
}

std::vector<Move> LegalMoves(Position* pos) {
  // The list has its own storage, so the shared moveLists are not overwritten.
  std::vector<MoveEntry> entries(MOVE_LIST_CAPACITY);
  MoveList list{0, entries.data()};
  GenerateAllInto(pos, &list);
  std::vector<Move> legal;
  for (int i = 0; i < list.moveCount; i++) {
    // A move MakeMove refuses is not taken back; only an accepted one needs UnmakeMove.
    if (!MakeMove(pos, list.entries[i].move)) continue;
    UnmakeMove(pos);
    legal.push_back(list.entries[i].move);
  }
  return legal;
}

// pos must be the position before the move, since its ep square is compared with the target.
MoveKind KindOf(const Position* pos, Move m) {
  if (IsCastle(m)) return CASTLE;
  if (MovePromotion(m)) return MoveCaptured(m) ? PROMOTION_CAPTURE : PROMOTION;
  // Tested ahead of the plain capture, so en passant keeps its own kind.
  if (Kind(MovePiece(m)) == PAWN && MoveTo(m) == pos->ep) return EN_PASSANT;
  return MoveCaptured(m) ? CAPTURE : PLAIN;
}

Move PickMove(Position* pos, XorShift& rng) {
  const std::vector<Move> legal = LegalMoves(pos);
  if (legal.empty()) return 0;
  // The comparison below relies on the order of MoveKind: everything from EN_PASSANT on counts as
  // rare.
  std::vector<Move> rare;
  for (Move m : legal)
    if (KindOf(pos, m) >= EN_PASSANT) rare.push_back(m);
  // Half the time a rare move is forced; otherwise the draw is over all legal moves, rare ones
  // included.
  if (!rare.empty() && rng.Next() % 2) return rare[rng.Next() % rare.size()];
  return legal[rng.Next() % legal.size()];
}

std::vector<std::string> GameStarts() {
  std::vector<std::string> starts = {
      START_FEN,
      // Pawns one step from promotion on both sides, pieces to take there.
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
      "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 0 1",
      // Double steps past enemy pawns, and an en passant to take at once.
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      "rnbqkbnr/p1p1p1p1/8/1P1P1P1P/p1p1p1p1/8/1P1P1P1P/RNBQKBNR b KQkq - 0 1",
  };
  std::ifstream file(std::string(SORLET_TEST_DATA) + "/perft960.txt");
  std::string line;
  // Keeps the text before the first ';', or the whole line without one. If the file cannot be
  // opened, the six starts above remain.
  while (std::getline(file, line))
    if (!line.empty() && line[0] != '#') starts.push_back(line.substr(0, line.find(';')));
  return starts;
}

std::string FenOf(const Position* pos) {
  char buf[FEN_BUFFER];
  return GetFen(pos, buf);
}
