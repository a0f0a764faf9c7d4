// Perft speed: leaf nodes per second over fixed trees, release build.
// Usage: perft_bench                  the two standard trees, counts checked
//        perft_bench DEPTH [FEN]      one tree (start position by default)
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/position.h"
#include "movegen/movelist.h"
#include "movegen/perft.h"
#include "shell/utils.h"

static unsigned long long TimedPerft(const char* name, const char* fen, int depth) {
  Position* pos = NewPosition();
  SetFen(pos, fen);
  int32_t start = GetMilliseconds();
  clock_t cpuStart = clock();
  unsigned long long nodes = PerftNodes(pos, depth);
  double cpu = (double)(clock() - cpuStart) / CLOCKS_PER_SEC;
  int32_t ms = GetMilliseconds() - start;
  // Processor time as well: on a loaded machine the clock on the wall also
  // counts the time the process waited for a core.
  printf("%-15s depth %d: %llu leaves in %d ms = %.1f million leaves/s (processor time: %.1f)\n", name,
         depth, nodes, ms, nodes / 1000.0 / (ms > 0 ? ms : 1), nodes / 1e6 / (cpu > 0 ? cpu : 1e-3));
  FreePosition(pos);
  return nodes;
}

int main(int argc, char** argv) {
  InitBitboards();
  AllocMoveLists();
  InitHashKeys();
  if (argc > 1) {
    int depth = atoi(argv[1]);
    if (depth < 0 || depth > MAX_PERFT_DEPTH) depth = 1;
    std::string fen;
    for (int i = 2; i < argc; i++) fen += std::string(i > 2 ? " " : "") + argv[i];
    TimedPerft("position", fen.empty() ? START_FEN : fen.c_str(), depth);
    return 0;
  }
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
    unsigned long long nodes = TimedPerft(r.name, r.fen, r.depth);
    if (nodes != r.expect) printf("  WRONG COUNT, expected %llu\n", r.expect);
    bad += nodes != r.expect;
  }
  return bad;
}
