// Whether a move checks, read from the board before it is made: the search
// asks it of moves it would otherwise skip unseen, many in one position.
#pragma once
#include "board/types.h"

struct Position;

// What the checks of the side to move depend on, found once per position.
struct CheckSquares {
  Bitboard direct[14];   // by kind: the squares a piece of it checks from
  Bitboard uncovering;   // the side's pieces on a line between its slider and the king
};

void FindCheckSquares(const Position* pos, CheckSquares* cs);
// Whether the move m of the side to move leaves the other king in check
// (an illegal move may be answered either way), with cs found for pos.
// Castling and en passant, which move a second piece, are made and taken
// back; pos is left exactly as it was.
bool GivesCheck(Position* pos, const CheckSquares* cs, Move m);
