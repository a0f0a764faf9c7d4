// The draw by material both evaluations and both searches know: neither
// side can mate with bare kings, or with one lone minor piece against a
// bare king.
#pragma once
#include "board/position.h"

// Less than a rook: one minor piece at most.
constexpr int BARE_MINOR_LIMIT = 600;

inline bool IsMaterialDraw(const Position* pos) {
  if (pos->count[WP] || pos->count[BP]) return false;
  const int w = pos->material[WHITE], b = pos->material[BLACK];
  return (w == 0 && b < BARE_MINOR_LIMIT) || (b == 0 && w < BARE_MINOR_LIMIT);
}
