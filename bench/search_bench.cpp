// Search benchmark for speed measurements: the engine's bench positions (or
// one of one's own) through the bench's own search, without the reports,
// timed on the wall clock and in processor time.
// Usage: search_bench [-style S] [-option NAME=VALUE]... [depth] [number of positions]
//        search_bench [-style S] [-option NAME=VALUE]... DEPTH FEN   one position of one's own
// The network is loaded for the modern style alone, so that the classic
// style's runs (and their instruction counts) are the same as without one.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/nnue/nnue.h"
#include "frontend/options.h"
#include "movegen/movelist.h"
#include "search/options.h"
#include "search/style.h"
#include "search/tt.h"
#include "tools/bench.h"

int main(int argc, char** argv) {
  // "-style S" and "-option NAME=VALUE" first: the style searched (classic
  // by default) and the engine's options, read as the engine reads them.
  std::vector<char*> options = {argv[0]};
  while (argc > 2 && (strcmp(argv[1], "-style") == 0 || strcmp(argv[1], "-option") == 0)) {
    options.push_back(argv[1]);
    options.push_back(argv[2]);
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  if (!ReadCommandLineOptions((int)options.size(), options.data(), false)) return 2;
  int depth = argc > 1 ? atoi(argv[1]) : BENCH_DEFAULT_DEPTH;
  if (depth < 1 || depth > BENCH_MAX_DEPTH) depth = BENCH_DEFAULT_DEPTH;
  const char* const* positions = BENCH_POSITIONS;
  int count = BENCH_POSITION_COUNT;
  std::string fen;
  if (argc > 2 && strchr(argv[2], '/')) {
    for (int i = 2; i < argc; i++) fen += std::string(i > 2 ? " " : "") + argv[i];
    static const char* own[1];
    own[0] = fen.c_str();
    positions = own;
    count = 1;
  } else if (argc > 2) {
    count = atoi(argv[2]);
    if (count < 1 || count > BENCH_POSITION_COUNT) count = BENCH_POSITION_COUNT;
  }

  InitBitboards();
  AllocMoveLists();
  InitHashKeys();
  AllocHash();
  // The style first: whether the net is wanted; then the options, an
  // EvalFile among them, over the embedded net.
  for (size_t i = 1; i + 1 < options.size(); i += 2)
    if (strcmp(options[i], "-style") == 0) {
      char* pair[3] = {options[0], options[i], options[i + 1]};
      ReadCommandLineOptions(3, pair, true);
    }
  char message[NET_MESSAGE_SIZE];
  if (searchOptions.style == STYLE_MODERN && !InitNnue(message)) printf("network: %s\n", message);
  if (!ReadCommandLineOptions((int)options.size(), options.data(), true)) return 2;

  Position* pos = NewPosition();
  int64_t total = 0;
  double seconds = 0, cpu = 0;
  for (int i = 0; i < count; i++) {
    if (!SetFen(pos, positions[i])) {
      printf("bad position %d: %s\n", i + 1, positions[i]);
      return 1;
    }
    auto start = std::chrono::steady_clock::now();
    clock_t cpuStart = clock();
    Move best = 0;
    int64_t n = BenchSearch(pos, depth, nullptr, &best);
    cpu += (double)(clock() - cpuStart) / CLOCKS_PER_SEC;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
