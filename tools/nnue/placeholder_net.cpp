// Writes a placeholder net: small pseudo-random weights from a fixed seed,
// the same file on every run. It exercises the net file, the embedding and
// the inference until a trained net takes its place; it knows no chess.
//   sorlet_placeholder_net OUT.nnue [SEED]
#include <cstdio>
#include <cstdlib>

#include "eval/nnue/net.h"

namespace {

uint64_t state;

// splitmix64: a fixed sequence for a seed.
uint64_t Next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int16_t Uniform(int lo, int hi) { return (int16_t)(lo + (int)(Next() % (uint64_t)(hi - lo + 1))); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: sorlet_placeholder_net OUT.nnue [SEED]\n");
    return 2;
  }
  const unsigned long long seed = argc == 3 ? strtoull(argv[2], nullptr, 10) : 29;
  state = seed;
  static Net net;
  // Small enough that no accumulator of a real board leaves int16, spread
  // enough that the activation's clamp cuts on both sides.
  for (int16_t& w : net.ftWeights) w = Uniform(-40, 40);
  for (int16_t& b : net.ftBias) b = Uniform(0, 120);
  for (auto& row : net.outWeights)
    for (int16_t& w : row) w = Uniform(-24, 24);
  for (int32_t& b : net.outBias) b = 0;
  char message[NET_MESSAGE_SIZE];
  if (!WriteNetFile(&net, argv[1], message)) {
    fprintf(stderr, "%s\n", message);
    return 1;
  }
  printf("%s: placeholder net, seed %llu\n", argv[1], seed);
  return 0;
}
