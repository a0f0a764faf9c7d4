#include "shell/clock.h"

#include <ctime>

// Counted from the first reading, so the 32-bit value lasts for weeks
// whatever the machine's uptime.
int32_t GetMilliseconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  int64_t now = (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
  static const int64_t base = now;
  return (int32_t)(now - base);
}
