// The evaluation's hand-tuned numbers: term weights in centipawns and the
// piece-square tables, all seen from white's side of the board.
#pragma once
#include "board/types.h"

// Cheap exits.
constexpr int LAZY_MARGIN = 415;  // a bishop: what the positional terms rarely exceed

// Attacking force in units, capped at the initial force.
constexpr int QUEEN_UNITS = 10, ROOK_UNITS = 5, MINOR_UNITS = 3;
constexpr int FULL_FORCE = 32;
constexpr int ENDGAME_FORCE = 10;  // below this the enemy king walks out

// Pawns beside the cached structure score.
constexpr int BLOCKED_BY_OWN_PIECE = -10;
constexpr int FREE_CENTRE_PAWN = 5;
constexpr int CENTRE_DUO = 5;

// Passed pawns.
constexpr int UNSTOPPABLE_BASE = 350, UNSTOPPABLE_PER_ROW = 50;
constexpr int KING_IN_FRONT_OF_PASSER = -20;
constexpr int PASSER_KING_DISTANCE = 10;  // per step of the enemy king from the pawn
constexpr int KING_BESIDE_PASSER = 12;
constexpr int CONNECTED_PASSERS = 150;

// King shelter, by the relative row of the rearmost pawn on a file (0 = none):
// own pawns at home are best; enemy pawns close by are a storm.
constexpr int SHELTER_OWN_PAWN[8] = {-25, -20, -20, -20, -20, -10, 0, -20};
constexpr int SHELTER_ENEMY_PAWN[8] = {-15, 0, -10, -5, 0, 0, 0, 0};
constexpr int CENTRE_FILE_HALF_OPEN = -10, CENTRE_FILE_OPEN = -15;
constexpr int LOST_KING_SIDE_RIGHT = -20, LOST_QUEEN_SIDE_RIGHT = -10;

// Pieces near the enemy king add to its penalties: scale per step minus a base,
// so a piece at the farthest distance adds nothing.
constexpr int MINOR_TROPISM = 3, MINOR_TROPISM_BASE = -21;
constexpr int ROOK_TROPISM = 5, ROOK_TROPISM_BASE = -35;  // by file distance, on an open file
constexpr int QUEEN_TROPISM = 5, QUEEN_TROPISM_BASE = -35;

// Pieces.
constexpr int KNIGHT_OUTPOST = 5, KNIGHT_HOLE = 10;
constexpr int BISHOP_OUTPOST = 4, BISHOP_HOLE = 8;
constexpr int BISHOP_MOBILITY = 3;
constexpr int TRAPPED_BISHOP = -75;
constexpr int ROOK_ON_SEVENTH = 20;
constexpr int ROOK_HALF_OPEN_FILE = 10, ROOK_OPEN_FILE = 15;
constexpr int ROOK_RANK_MOBILITY = 1, ROOK_FILE_MOBILITY = 2;
constexpr int QUEEN_ON_SEVENTH = 5;
constexpr int QUEEN_OUT_EARLY = -10;
constexpr int OPENING_PLIES = 16;  // until then an uncastled side keeps its queen home

// Piece-square tables, indexed by square from white's side.
struct SquareTable {
  int v[64];
};

namespace weights_detail {
constexpr int Min(int a, int b) { return a < b ? a : b; }

// Edge 0, centre 3 on both axes: scale * (file term + rank term - 3).
constexpr SquareTable CentreTable(int scale) {
  SquareTable t{};
  for (int s = 0; s < 64; s++) {
    int cf = Min(s % 8, 7 - s % 8), cr = Min(s / 8, 7 - s / 8);
    t.v[s] = scale * (cf + cr - 3);
  }
  return t;
}

// Equal on every file; row 0 is rank 8.
constexpr SquareTable RowTable(const int (&byRow)[8]) {
  SquareTable t{};
  for (int s = 0; s < 64; s++) t.v[s] = byRow[s / 8];
  return t;
}

constexpr int PASSED_MID_BY_ROW[8] = {0, 60, 50, 40, 30, 20, 10, 0};
constexpr int PASSED_END_BY_ROW[8] = {0, 120, 100, 80, 60, 40, 20, 0};
}  // namespace weights_detail

constexpr SquareTable PST_KING_END = weights_detail::CentreTable(10);
constexpr SquareTable PST_KNIGHT = weights_detail::CentreTable(4);
constexpr SquareTable PST_BISHOP = weights_detail::CentreTable(3);
constexpr SquareTable PST_PASSED_MID = weights_detail::RowTable(weights_detail::PASSED_MID_BY_ROW);
constexpr SquareTable PST_PASSED_END = weights_detail::RowTable(weights_detail::PASSED_END_BY_ROW);

constexpr SquareTable PST_KING_MID = {{
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -40, -40, -40, -40, -40, -40, -40, -40,
  -20, -20, -20, -20, -20, -20, -20, -20,
   10,  30,  30, -20, -20, -20,  30,  10,
}};
