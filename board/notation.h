// Coordinate notation, bitboard printing and mirroring.
#pragma once
#include "board/types.h"

struct Position;

// Room for a coordinate move (5 characters) or a SAN move (7) with its terminator.
const int MOVE_BUFFER = 8;

char* MoveToCoord(Move m, char* out);
Move MoveFromCoord(const Position* pos, const char* text);
void PrintBitboard(Bitboard b);
void MirrorPosition(Position* pos);
