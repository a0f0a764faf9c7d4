#include "board/legality.h"

#include "board/position.h"

bool IsPlayablePosition(const Position* pos) {
  if (PopCount(pos->bitboards[WK]) != 1 || PopCount(pos->bitboards[BK]) != 1) return false;
  return !IsAttacked(pos, pos->king[pos->opp], pos->side);
}
