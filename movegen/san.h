// Standard algebraic notation; it needs the generator to find rival moves.
#pragma once
#include "board/types.h"

struct Position;

// Writes the SAN of m (no check marks) into out, which holds MOVE_BUFFER bytes.
char* MoveToSan(const Position* pos, Move m, char* out);
