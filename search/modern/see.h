// Static exchange evaluation: the material balance of the captures on one
// square when each side always takes with its least valuable piece.
#pragma once
#include "board/types.h"

struct Position;

// Exchange values by piece code; the king outweighs any exchange.
extern const int SEE_VALUE[14];

// True when the exchange that m starts wins at least threshold for the side
// making it (pins are not considered).
bool SeeAtLeast(const Position* pos, Move m, int threshold);
