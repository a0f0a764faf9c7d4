// The weights as the source of eval/modern/weights.cpp.
#pragma once
#include <cstdio>

#include "eval/modern/score.h"

void PrintWeightsSource(FILE* out, const Score* w);
// Reads a file of that form back into w (every S(mg, eg) in order); false
// unless it holds exactly one value per weight.
bool ReadWeightsSource(const char* fileName, Score* w);
