/*
 * Looks a move up by regenerating the list and comparing whole move words, captured and promotion
 * fields included.
 */
#include "movegen/listed.h"

#include "movegen/movegen.h"
#include "movegen/movelist.h"

bool IsListedMove(const Position* pos, Move m) {
  GenerateAll(pos, NOTATION_LIST);
  const MoveList& list = moveLists[NOTATION_LIST];
  for (int i = 0; i < list.moveCount; i++)
    if (list.entries[i].move == m) return true;
  return false;
}
