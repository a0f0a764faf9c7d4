/*
 * Empties a thread's pawn and evaluation caches.
 */
#include "eval/modern/evalcache.h"

#include <cstring>

void ClearModernEvalCache(ModernEvalCache* cache) {
  // With used zero, a pawn entry is refilled whatever its key.
  memset(cache, 0, sizeof *cache);
}
