/*
 * Allocates the entry buffers of the shared move lists, which move generation writes through
 * without checking.
 */
#include "movegen/movelist.h"

#include <cstdlib>

#include "shell/require.h"

// Static storage starts entries as null, which AllocMoveLists tests.
MoveList moveLists[MOVE_LISTS];

void AllocMoveLists() {
  for (int i = 0; i < MOVE_LISTS; i++) {
    if (moveLists[i].entries != nullptr) continue;  // already allocated
    MoveEntry* ret = (MoveEntry*)calloc(MOVE_LIST_CAPACITY, sizeof(MoveEntry));
    REQUIRE(ret != NULL);
    moveLists[i].entries = ret;
    moveLists[i].moveCount = 0;
  }
}
