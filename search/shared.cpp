/*
 * Defines the process-wide stop request and best line, both initially clear.
 */
#include "search/shared.h"

SearchShared searchShared = {{STOP_NONE}, {{0}, 0, 0, 0}};
