#include "frontend/state.h"

Position* gamePosition = nullptr;
bool forceMode = false;
bool ponderOn = false;
int32_t moveBudget = 2000;
int32_t moveOverhead = DEFAULT_MOVE_OVERHEAD;
PonderState ponder = {false, false, 0, 0, false};
