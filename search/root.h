// Per-move records of the root search, the source of the multi-line report.
#pragma once
#include "board/types.h"

const int ROOT_LINES = 128;
const int MAX_MULTI_PV = 128;

struct RootLine {
  Move line[MAX_PLY + 2];
  int32_t length;  // 0: not filled in this iteration
  int32_t score;
  int32_t printed;
};

// multiPV as the search uses it: held to 1..MAX_MULTI_PV whatever was set.
int ClampMultiPV(int value);
