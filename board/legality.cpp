#include "board/legality.h"

#include "board/position.h"

// How many times the placement field (the first word) names piece letter c.
static int PlacementCount(const char* fen, char c) {
  while (*fen == ' ') fen++;
  int n = 0;
  for (; *fen != '\0' && *fen != ' '; fen++) n += *fen == c;
  return n;
}

bool IsPlayablePosition(const Position* pos, const char* fen) {
  if (PlacementCount(fen, 'K') != 1 || PlacementCount(fen, 'k') != 1) return false;
  if (PopCount(pos->bitboards[WK]) != 1 || PopCount(pos->bitboards[BK]) != 1) return false;
  return !IsAttacked(pos, pos->king[pos->opp], pos->side);
}
