#include "frontend/state.h"

Position* gamePosition = nullptr;
bool uciMode = false;
bool xboardMode = false;
bool forceMode = false;
