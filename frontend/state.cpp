/*
 * Defines the shared front-end globals; gamePosition begins null and must be set before use.
 */
#include "frontend/state.h"

#include "search/limits.h"

Position* gamePosition = nullptr;
bool forceMode = false;
bool ponderOn = false;
int32_t moveBudget = 2000;
int32_t budgetUse = TIME_GAME;
int32_t moveOverhead = DEFAULT_MOVE_OVERHEAD;
PonderState ponder = {false, false, 0, 0, false};
