// The weights as the source of eval/modern/weights.cpp.
#pragma once
#include <cstdio>

#include "eval/modern/score.h"

void PrintWeightsSource(FILE* out, const Score* w);
