// Where castling starts: king and rook on any files of the back rank, as
// Chess960 has them, standard chess being the case of e, a and h.
#pragma once
#include "board/types.h"

struct Position;

// The right's index and bit: king side 0, queen side 1, black's after white's.
inline int CastleIndex(int color, bool kingSide) { return 2 * color + (kingSide ? 0 : 1); }

// The standard form: the king on the e-file, the rook on the a- or h-file.
inline bool IsStandardCastle(int king, int rook) {
  return Col(king) == 4 && (Col(rook) == 0 || Col(rook) == 7);
}

// Sets the rights (low nibble of the castling byte; the castled flags stay)
// to those of rights whose king and rook stand in place, rooks[i] being the
// rook of right i, and everything the moves need about them. Kings are
// taken from pos->king.
void SetCastling(Position* pos, int rights, const uint8_t rooks[4]);

// The rook of colour c farthest from its king on the given side on the back
// rank, 64 when there is none (or the king is not on its back rank).
int OutermostRook(const Position* pos, int c, bool kingSide);
