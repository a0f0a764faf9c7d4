// Search benchmark: a fixed list of positions, each searched from a fresh
// state (empty hash, killers and history) to a fixed depth with the same
// aspiration loop the engine uses. The total node count is a signature of
// the search's behaviour; nodes per second is the speed figure.
// Usage: search_bench [depth] [number of positions]
//        search_bench DEPTH FEN      one position of one's own
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/position.h"
#include "frontend/state.h"
#include "search/alphabeta.h"
#include "search/search.h"
#include "shell/utils.h"

static const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqk2r/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq - 4 5",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "r2q1rk1/pp2bppp/2n1pn2/2pp4/3P1B2/2P1PN2/PP1NBPPP/R2QK2R w KQ - 0 9",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
    "8/8/8/4k3/8/8/4PPP1/4K3 w - - 0 1",
    "8/5k2/8/3K4/8/8/5PPP/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r5k1/5ppp/8/8/8/2B5/5PPP/6K1 w - - 0 1",
    "8/8/4k3/8/2R5/8/4K3/5r2 w - - 0 1",
    "2r3k1/pp3ppp/4p3/3pP3/3P4/P4N2/1P3PPP/2R3K1 w - - 0 20",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 0 14",
    "2kr3r/ppp2ppp/2n5/2b1p3/4P1q1/2NP1N2/PPP2PPP/R2Q1RK1 w - - 0 11",
    "8/8/1p1k4/p1p5/P1P5/1P1K4/8/8 w - - 0 1",
    "3k4/8/4K3/8/8/8/8/7R w - - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10",
    "8/3k4/8/8/8/8/3QK3/8 w - - 0 1",
    "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/3N4 b - - 0 1",
    "1r3rk1/5pb1/p2p2p1/Q1n1q2p/1NP1P3/3p1P1B/PP1R3P/1K2R3 b - - 0 1",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
};
static const int POSITION_COUNT = sizeof POSITIONS / sizeof POSITIONS[0];
static const int DEFAULT_DEPTH = 8;

// The aspiration loop of the engine's drivers, ending at a fixed depth.
static Move SearchFixedDepth(Position* pos, int depth) {
  SearchControl& sc = searchControl;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  sc.iterDepth = 1;
  while (sc.iterDepth <= depth) {
    int s = SearchRoot(pos, alpha, beta, sc.iterDepth * ONE_PLY);
    if (s <= alpha || s >= beta) {
      if (s >= beta) SaveBestLine();
      alpha = -INFINITE_SCORE;
      beta = INFINITE_SCORE;
      continue;
    }
    SaveBestLine();
    alpha = s - 50;
    beta = s + 50;
    sc.iterDepth++;
  }
  return sc.bestLineLength ? sc.bestLine[0] : 0;
}

int main(int argc, char** argv) {
  int depth = argc > 1 ? atoi(argv[1]) : DEFAULT_DEPTH;
  if (depth < 1 || depth > 60) depth = DEFAULT_DEPTH;
  const char* const* positions = POSITIONS;
  int count = POSITION_COUNT;
  std::string fen;
  if (argc > 2 && strchr(argv[2], '/')) {
    for (int i = 2; i < argc; i++) fen += std::string(i > 2 ? " " : "") + argv[i];
    static const char* own[1];
    own[0] = fen.c_str();
    positions = own;
    count = 1;
  } else if (argc > 2) {
    count = atoi(argv[2]);
    if (count < 1 || count > POSITION_COUNT) count = POSITION_COUNT;
  }

  // The search polls standard input; a pipe that never carries anything
  // keeps the poll from consuming a terminal's keys or meeting end of file.
  int fds[2];
  if (pipe(fds) == 0) dup2(fds[0], 0);

  InitBitboards();
  AllocMoveLists();
  InitHashKeys();
  uciMode = true;  // quiet hash sizing and no UCI search lines
  AllocHash();
  uciMode = false;

  Position* pos = NewPosition();
  int64_t total = 0;
  double seconds = 0, cpu = 0;
  for (int i = 0; i < count; i++) {
    if (!SetFen(pos, positions[i])) {
      printf("bad position %d: %s\n", i + 1, positions[i]);
      return 1;
    }
    uciMode = true;
    ResizeHash(32);
    uciMode = false;
    hashAge = 0;
    ClearSearchTables();
    StartSearch(MODE_ANALYZE);
    searchControl.multiPV = 1;
    searchControl.bestLineLength = 0;
    auto start = std::chrono::steady_clock::now();
    clock_t cpuStart = clock();
    Move best = SearchFixedDepth(pos, depth);
    cpu += (double)(clock() - cpuStart) / CLOCKS_PER_SEC;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int64_t n = searchControl.nodes + searchControl.qnodes;
    total += n;
    char text[MOVE_BUFFER];
    printf("%2d  %-6s %12" PRId64 "\n", i + 1, best ? MoveToCoord(best, text) : "none", n);
  }
  FreePosition(pos);
  printf("depth %d, %d positions\n", depth, count);
  printf("nodes %" PRId64 "\n", total);
  // Processor time as well: on a loaded machine the clock on the wall also
  // counts the time the process waited for a core.
  printf("nps %.0f (processor time: %.0f)\n", seconds > 0 ? total / seconds : 0.0,
         cpu > 0 ? total / cpu : 0.0);
  return 0;
}
