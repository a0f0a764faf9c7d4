// Scores and depths as both styles, the table and the reports count them.
// Scores are centipawns for the side to move; the mated side scores
// ply - MATE.
#pragma once
#include "board/types.h"

const int MATE = 32767;
// Scores beyond this are mates: room for every ply the search reaches, and
// as many again for a mate the table grafts on from a deeper node.
const int MATE_BOUND = MATE - 2 * MAX_PLY;
// No window reaches past it.
const int INFINITE_SCORE = 50000;
// Depths are counted in sixteenths of a ply.
const int ONE_PLY = 16;

// Plies to the mate a score announces, for either side; 0 for no mate.
inline int MatePlies(int score) {
  if (score > MATE_BOUND) return MATE - score;
  if (score < -MATE_BOUND) return MATE + score;
  return 0;
}

// A mate score in moves, as the protocols give it: N when the side to move
// mates in N, -N when it is mated in N (0 when mated on the board).
inline int MateMoves(int score) {
  return score > 0 ? (MATE - score) / 2 + 1 : -((score + MATE) / 2);
}
