/*
 * Turns text lines into training samples. LoadTuneData feeds each line to AddTuneLine, which
 * parses the label, sets up the position, traces its evaluation and appends the nonzero
 * coefficients to one term array shared by all samples. Every rejection comes before the first
 * append, so a refused line leaves data unchanged.
 */
#include "tools/tune/tunedata.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "board/position.h"
#include "eval/modern/evaluate.h"

namespace {

bool ParseResult(const char* text, float* result) {
  if (!strncmp(text, "1-0", 3) || !strncmp(text, "1.0", 3)) *result = 1.0f;
  else if (!strncmp(text, "0-1", 3) || !strncmp(text, "0.0", 3)) *result = 0.0f;
  else if (!strncmp(text, "1/2-1/2", 7) || !strncmp(text, "0.5", 3)) *result = 0.5f;
  else return false;
  return true;
}

}  // namespace

bool AddTuneLine(const char* line, TuneData* data) {
  const char* open = strchr(line, '[');
  const char* close = open ? strchr(open, ']') : nullptr;
  if (!open || !close) return false;
  float result;
  if (!ParseResult(open + 1, &result)) return false;
  std::string fen(line, open);
  // One position is reused by all calls, so calls must not overlap.
  static Position* pos = NewPosition();
  if (!SetFen(pos, fen.c_str())) return false;
  // A kingless set-up is no position of a game.
  if (pos->count[WK] != 1 || pos->count[BK] != 1) return false;

  ModernTrace trace;
  TraceModern(pos, &trace);
  if (trace.fixed) return false;
  TuneSample s;
  // An index rather than a pointer, since terms may reallocate as it grows.
  s.first = (uint32_t)data->terms.size();
  s.count = 0;
  for (int i = 0; i < W_COUNT; i++) {
    if (!trace.coef[i]) continue;
    data->terms.push_back({(uint16_t)i, trace.coef[i]});
    s.count++;
  }
  s.phase = (uint8_t)trace.phase;
  s.scale = (uint8_t)trace.scale;
  s.result = result;
  char* end;
  const double score = strtod(close + 1, &end);
  // strtod leaves end at its start when it finds no number, which tells a missing score from a
  // score of 0.
  s.hasScore = end != close + 1;
  s.score = s.hasScore ? (float)score : 0.0f;
  data->samples.push_back(s);
  return true;
}

bool LoadTuneData(const char* fileName, TuneData* data) {
  FILE* f = fopen(fileName, "r");
  if (!f) return false;
  char line[512];
  while (fgets(line, sizeof line, f)) {
    // Only ever adds, so the caller sets skipped beforehand.
    if (!AddTuneLine(line, data)) data->skipped++;
  }
  fclose(f);
  return true;
}
