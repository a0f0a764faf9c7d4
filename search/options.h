// The option values the search reads; the front end's option table sets
// them. One per process, as the options are.
#pragma once
#include <atomic>
#include <cstdint>

const int MAX_MULTI_PV = 128;

struct SearchOptions {
  // Read at every root move: "setoption" may change it during a search.
  std::atomic<int32_t> multiPV;
  // The style of the next search (search/style.h); a search reads it once.
  int32_t style;
  // Whether the modern style evaluates with the network (1) or by hand (0);
  // read at the start of each search.
  int32_t useNet;
  // UCI_LimitStrength and UCI_Elo: the engine's moves in a game are played
  // at that level (search/strength.h); a search reads them once.
  int32_t limitStrength;
  int32_t elo;
};

extern SearchOptions searchOptions;

// multiPV as the search uses it: held to 1..MAX_MULTI_PV whatever was set.
inline int ClampMultiPV(int value) {
  if (value < 1) return 1;
  if (value > MAX_MULTI_PV) return MAX_MULTI_PV;
  return value;
}
