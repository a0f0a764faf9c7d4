// The number of lines a search reports.
#pragma once

const int MAX_MULTI_PV = 128;

// multiPV as the search uses it: held to 1..MAX_MULTI_PV whatever was set.
inline int ClampMultiPV(int value) {
  if (value < 1) return 1;
  if (value > MAX_MULTI_PV) return MAX_MULTI_PV;
  return value;
}
