// Whether a move word is one the generator lists: the check every move read
// from outside (typed, sent by an interface, named by "searchmoves") or
// about to be printed passes before it is played.
#pragma once
#include "board/types.h"

struct Position;

// True when m is among the pseudo-legal moves of pos. Generates into the
// notation list, which no search level uses, so it may run during a search.
bool IsListedMove(const Position* pos, Move m);
