// What the search tests share: a standard input that never has a line, and
// a search to a fixed depth or node count through the engine's own driver.
#pragma once
#include <cstdint>
#include <string>

#include "board/types.h"

struct Position;

// Every search polls standard input; a pipe that never has any keeps a run
// with stdin at end of file from ending them. Once per test binary.
void QuietInput();
// A bench-mode search of pos to depth in the style the options set, without
// reports: the score of the last iteration inside its window, and the move
// into *best.
int SearchToDepth(Position* pos, int depth, Move* best);
// The same to a node budget (the iterations finished inside it).
int SearchToNodes(Position* pos, int64_t nodes, Move* best);
// The generated move of pos written coord (a failure when there is none).
Move FindMove(Position* pos, const char* coord);
std::string Coord(Move m);
