// The game's history beyond what the position record holds: a game of any
// length keeps its repetitions, its take-backs and its move list.
#pragma once
#include <vector>

#include "board/position.h"

// Moves the oldest entries of a long game out of the record, so that a
// search on top of it always has room.
void TrimHistory(Position* pos);
// Takes back the game's last move, from the entries moved out when the
// record has none left; nothing at the game's start. The position is as
// it was before the move, its last move included.
void TakeBackGameMove(Position* pos);
// How often the game position has stood on the board, counting back over
// the whole game.
int GameRepetitionCount(const Position* pos);
// The game's moves so far, oldest first.
std::vector<Move> GameMoves(const Position* pos);
