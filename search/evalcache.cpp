/*
 * Holds the evaluation cache slots, zeroed at start and thus without men.
 */
#include "search/evalcache.h"

EvalCacheEntry evalCache[1 << EVAL_CACHE_BITS];
