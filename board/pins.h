// Pieces whose moves cannot expose their own king, found once per position
// so that the moves of the rest skip the test after each make.
#pragma once
#include "board/types.h"

struct Position;

// The squares of the side to move whose pieces may move without the test:
// none while the king is in check; else every piece but the king, the pieces
// pinned to it and the pawns that could take en passant (the taken pawn may
// have shielded the king along the rank).
Bitboard SafeMovers(const Position* pos);
