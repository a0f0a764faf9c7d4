// The tuner's samples: each position's evaluation trace in sparse form, with
// its label.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "eval/modern/trace.h"

struct TuneTerm {
  uint16_t index;
  int16_t coef;
};

struct TuneSample {
  uint32_t first;  // of its terms in TuneData::terms
  uint16_t count;
  uint8_t phase;
  uint8_t scale;
  float result;    // white's game result: 1, 0.5 or 0
  float score;     // a search score from white's side in centipawns, when hasScore
  bool hasScore;
};

struct TuneData {
  std::vector<TuneSample> samples;
  std::vector<TuneTerm> terms;
  long skipped;  // lines that were no position with a result, or a draw by material
};

// Reads lines "FEN [result]" or "FEN [result] score", the result 1.0, 0.5
// or 0.0 (or 1-0, 1/2-1/2, 0-1) for white, the score in white's centipawns.
// False when the file cannot be opened.
bool LoadTuneData(const char* fileName, TuneData* data);
// One line of that format into data; false (and nothing added) when it is none.
bool AddTuneLine(const char* line, TuneData* data);
