// Changing a position: single squares, moves, null moves, and repetitions.
#pragma once
#include "board/types.h"
#include "board/position.h"

// The rights a move from or to a square keeps in standard chess. A position
// keeps its own (castleMask), which this is for the standard start; only
// hints that need no position read it.
extern const uint8_t CASTLE_MASK[64];

void PutPiece(Position* pos, int f, int p);
void RemovePiece(Position* pos, int f);
int MakeMove(Position* pos, Move m);
// MakeMove for a move whose from-square is among SafeMovers: legal, untested.
void MakeSafeMove(Position* pos, Move m);
void UnmakeMove(Position* pos);
void MakeNullMove(Position* pos);
void UnmakeNullMove(Position* pos);

// The scan behind RepetitionCount, for a position with at least four
// reversible plies behind it.
int RepetitionScan(const Position* pos);

// A position comes back at the earliest four reversible plies later; most
// nodes of a search are answered here, without the call.
inline int RepetitionCount(const Position* pos) {
  if ((unsigned)pos->fifty < 4 || pos->undo_count < 4) return 1;
  return RepetitionScan(pos);
}
