// The table that calibration edits: only the numbers below change when the
// matches against reference levels say a row plays too strong or too weak.
#include "search/levels.h"

#include <cmath>

namespace {

// Rising Elo, the first row at ELO_MIN and the last at ELO_MAX. The rows
// from 2700 up are the full strength on one thread, the clock ending the
// search: at 10 s + 0.1 s that is below Stockfish's 2700 (doc/levels.md).
const StrengthLevel LEVELS[] = {
    // elo   nodes  depth  mistakes  margin
    {1350, 7300, 5, 210, 130},
    {1500, 12600, 6, 170, 100},
    {1800, 40000, 10, 95, 60},
    {2100, 262000, 19, 24, 22},
    {2400, 790000, 36, 5, 5},
    {2700, 20000000, 63, 0, 0},
    {2850, 20000000, 63, 0, 0},
};
const int LEVEL_COUNT = sizeof LEVELS / sizeof LEVELS[0];

int Between(int32_t a, int32_t b, double t) { return (int)std::lround(a + (b - a) * t); }

}  // namespace

StrengthLevel LevelFor(int32_t elo) {
  if (elo <= LEVELS[0].elo) return LEVELS[0];
  for (int i = 1; i < LEVEL_COUNT; i++) {
    const StrengthLevel& a = LEVELS[i - 1];
    const StrengthLevel& b = LEVELS[i];
    if (elo > b.elo) continue;
    const double t = (double)(elo - a.elo) / (b.elo - a.elo);
    StrengthLevel l;
    l.elo = elo;
    l.nodes = std::llround(std::exp(std::log((double)a.nodes) * (1 - t) + std::log((double)b.nodes) * t));
    l.depth = Between(a.depth, b.depth, t);
    l.mistakes = Between(a.mistakes, b.mistakes, t);
    l.margin = Between(a.margin, b.margin, t);
    return l;
  }
  return LEVELS[LEVEL_COUNT - 1];
}
