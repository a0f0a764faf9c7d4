// Perft speed: leaf nodes per second over fixed trees, release build.
#include <cstdio>

#include "board/position.h"
#include "movegen/movelist.h"
#include "movegen/perft.h"
#include "shell/utils.h"

int main() {
  InitBitboards();
  AllocMoveLists();
  InitHashKeys();
  struct Run {
    const char* name;
    const char* fen;
    int depth;
    unsigned long long expect;
  };
  const Run runs[] = {
    {"start position", START_FEN, 6, 119060324ULL},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690ULL},
  };
  int bad = 0;
  for (const Run& r : runs) {
    Position* pos = NewPosition();
    SetFen(pos, r.fen);
    int32_t start = GetMilliseconds();
    unsigned long long nodes = PerftNodes(pos, r.depth);
    int32_t ms = GetMilliseconds() - start;
    printf("%-15s depth %d: %llu leaves in %d ms = %.1f million leaves/s%s\n", r.name, r.depth, nodes, ms,
           nodes / 1000.0 / (ms > 0 ? ms : 1), nodes == r.expect ? "" : "  WRONG COUNT");
    bad += nodes != r.expect;
    FreePosition(pos);
  }
  return bad;
}
