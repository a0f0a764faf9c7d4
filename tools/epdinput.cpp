// What the EPD runner takes in: the lines of the test file and the budget.
#include "tools/epd.h"
#include "search/limits.h"
#include "shell/utils.h"

bool IsBlankEpdLine(const char* line) {
  for (; *line; line++)
    if (*line != ' ' && *line != '\t' && *line != '\r' && *line != '\f' && *line != '\v')
      return false;
  return true;
}

int32_t EpdTimeLimit(double seconds) {
  if (!(seconds > 0.0)) return 0;  // also catches NaN
  double ms = seconds * 1000.0;
  if (ms >= (double)INFINITE_TIME) return INFINITE_TIME;
  return (int32_t)ms;
}
