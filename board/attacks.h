// Which pieces of a colour attack a square.
#pragma once
#include "board/types.h"

struct Position;

int IsAttacked(const Position* pos, int sq, int side);
Bitboard AttackersOf(const Position* pos, int sq, int side);
