// A fixed-seed xorshift generator for the tests: the same spread of boards
// and keys on every run.
#pragma once
#include <cstdint>

struct XorShift {
  uint64_t x;
  uint64_t Next() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  }
};
