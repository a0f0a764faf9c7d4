// Millisecond clock of elapsed real time (monotonic).
#pragma once
#include <cstdint>

int32_t GetMilliseconds();
