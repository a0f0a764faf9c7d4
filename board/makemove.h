// Changing a position: single squares, moves, null moves, and repetitions.
#pragma once
#include "board/types.h"

struct Position;

extern const uint8_t CASTLE_MASK[64];

void PutPiece(Position* pos, int f, int p);
void RemovePiece(Position* pos, int f);
int MakeMove(Position* pos, Move m);
// MakeMove for a move whose from-square is among SafeMovers: legal, untested.
void MakeSafeMove(Position* pos, Move m);
void UnmakeMove(Position* pos);
void MakeNullMove(Position* pos);
void UnmakeNullMove(Position* pos);
int RepetitionCount(const Position* pos);
