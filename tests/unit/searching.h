// What the search tests share: a standard input that never has a line, and
// a search to a fixed depth through the engine's own driver.
#pragma once
#include <string>

#include "board/types.h"

struct Position;

// Every search polls standard input; a pipe that never has any keeps a run
// with stdin at end of file from ending them. Once per test binary.
void QuietInput();
// A bench-mode search of pos to depth in the style the options set, without
// reports: the last iteration's score, and the move into *best.
int SearchToDepth(Position* pos, int depth, Move* best);
// The generated move of pos written coord (a failure when there is none).
Move FindMove(Position* pos, const char* coord);
std::string Coord(Move m);
