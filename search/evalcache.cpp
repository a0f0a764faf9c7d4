/*
 * Holds the global evaluation cache and empties it by zeroing every entry.
 */
#include "search/evalcache.h"

#include <cstring>

EvalCacheEntry evalCache[1 << EVAL_CACHE_BITS];

void ClearEvalCache() { memset(evalCache, 0, sizeof evalCache); }
