#include "frontend/state.h"

Position* gamePosition = nullptr;
bool forceMode = false;
bool ponderOn = false;
