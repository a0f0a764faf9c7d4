/*
 * Sets the starting options: one line, classic style, strength not limited.
 */
#include "search/options.h"

#include "search/levels.h"
#include "search/style.h"

SearchOptions searchOptions = {{1}, STYLE_CLASSIC, 1, 0, ELO_MIN};
