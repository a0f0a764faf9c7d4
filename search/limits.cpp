/*
 * Builds default search limits and tests root moves against their list.
 */
#include "search/limits.h"

SearchLimits LimitsFor(int mode, int32_t budget) {
  // Zero means no depth, node or mate limit, TIME_GAME, and every root move allowed.
  SearchLimits limits = {};
  limits.mode = mode;
  limits.budget = budget;
  return limits;
}

bool IsSearchMove(const SearchLimits* limits, Move m) {
  if (limits->searchMoveCount == 0) return true;
  for (int i = 0; i < limits->searchMoveCount; i++)
    if (limits->searchMoves[i] == m) return true;
  return false;
}
