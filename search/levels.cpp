// The table that calibration edits: only the numbers below change when the
// matches against reference levels say a row plays too strong or too weak.
#include "search/levels.h"

#include <cmath>

namespace {

// Rising Elo, the first row at ELO_MIN and the last at ELO_MAX.
const StrengthLevel LEVELS[] = {
    // elo   nodes  depth  mistakes  margin
    {1350, 1500, 2, 400, 250},
    {1500, 3000, 3, 300, 200},
    {1800, 8000, 5, 200, 120},
    {2100, 25000, 8, 120, 70},
    {2400, 80000, 12, 60, 40},
    {2700, 300000, 20, 20, 20},
    {2850, 1000000, 40, 0, 0},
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
