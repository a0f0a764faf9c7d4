/*
 * Gives each move list its own zeroed entry array; a repeated call keeps the arrays already there.
 */
#include "shell/movelist.h"

#include <cstdio>
#include <cstdlib>

MoveList moveLists[MOVE_LISTS];

void AllocMoveLists() {
  for (int i = 0; i < MOVE_LISTS; i++) {
    if (moveLists[i].entries != nullptr) continue;  // already allocated
    MoveEntry* ret = (MoveEntry*)calloc(MOVE_LIST_CAPACITY, sizeof(MoveEntry));
    // Nothing can be generated without these arrays, so the process ends here.
    if (ret == nullptr) {
      fprintf(stderr, "Out of memory for the move lists\n");
      exit(1);
    }
    moveLists[i].entries = ret;
    moveLists[i].moveCount = 0;
  }
}
