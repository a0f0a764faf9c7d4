// Evaluations per second over the symmetry fixture, with the pawn cache warm
// (every structure already cached) and cold (every probe misses).
// Usage: eval_bench [fen-file] [rounds] [warm|cold] [shuffled]; warm or cold
// runs one phase only, so that an instruction count (callgrind) belongs to it
// alone.
//
// Taken in the file's order over and over, a few hundred positions are a
// sequence the branch predictor learns and the memory prefetchers follow:
// the rate flatters every build (over twice the rate of "shuffled" on the
// machine of the first measurement). "shuffled" takes the positions in
// another order each round, closer to a search, where the positions come in
// no order the predictor can learn (though there the position in hand sits
// in the first-level cache, and here mostly not).
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "board/position.h"
#include "eval/classic/evaluate.h"
#include "eval/classic/pawns.h"
#include "frontend/state.h"
#include "search/tt.h"

// Processor time of this process: other load on the machine does not count.
static double Seconds(std::clock_t since) { return (double)(std::clock() - since) / CLOCKS_PER_SEC; }

int main(int argc, char** argv) {
  std::string file = argc > 1 ? argv[1]
                              : std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) +
                                    "/../tests/data/mirror.fen";
  int rounds = argc > 2 ? atoi(argv[2]) : 2000;
  if (rounds < 1) rounds = 1;
  const std::string phase = argc > 3 ? argv[3] : "";
  const bool runWarm = phase != "cold", runCold = phase != "warm";
  const bool shuffled = argc > 4 && std::string(argv[4]) == "shuffled";
  InitBitboards();
  InitHashKeys();
  uciMode = true;
  AllocHash();

  std::vector<Position*> positions;
  FILE* f = fopen(file.c_str(), "r");
  if (!f) {
    printf("Can't open file: %s\n", file.c_str());
    return 1;
  }
  char line[4096];
  while (fgets(line, sizeof line, f)) {
    Position* pos = NewPosition();
    if (SetFen(pos, line)) positions.push_back(pos);
    else FreePosition(pos);
  }
  fclose(f);
  if (positions.empty()) return 1;

  // The orders, made before any timing: shuffles by a fixed generator, so
  // that every run and every build sees the same ones.
  const int ORDERS = 64;
  std::vector<std::vector<Position*>> orders(ORDERS, positions);
  uint64_t x = 0x9E3779B97F4A7C15ULL;
  for (int k = shuffled ? 1 : ORDERS; k < ORDERS; k++)
    for (size_t i = positions.size() - 1; i > 0; i--) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      std::swap(orders[k][i], orders[k][x % (i + 1)]);
    }

  long long sum = 0;
  for (Position* pos : positions) sum += Evaluate(pos, -50000, 50000);

  std::clock_t start = std::clock();
  for (int r = 0; r < rounds && runWarm; r++)
    for (Position* pos : orders[r % ORDERS]) sum += Evaluate(pos, -50000, 50000);
  double warm = Seconds(start);

  // Spoil the key of each position's slot first so that every probe refills it.
  start = std::clock();
  for (int r = 0; r < rounds && runCold; r++)
    for (Position* pos : orders[r % ORDERS]) {
      uint32_t key = (uint32_t)(pos->pawnhash >> 32);
      pawnCache.table[key % (uint32_t)pawnCache.entries].key = key + 1;
      sum += Evaluate(pos, -50000, 50000);
    }
  double cold = Seconds(start);

  double n = (double)rounds * positions.size();
  printf("positions %zu, rounds %d, checksum %lld\n", positions.size(), rounds, sum);
  if (runWarm) printf("warm pawn cache: %.0f evaluations/s (%.1f ns each)\n", n / warm, warm / n * 1e9);
  if (runCold) printf("cold pawn cache: %.0f evaluations/s (%.1f ns each)\n", n / cold, cold / n * 1e9);
  for (Position* pos : positions) FreePosition(pos);
  return 0;
}
