// FEN reading and writing.
#pragma once
#include "board/types.h"

struct Position;

const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Room for the longest FEN GetFen can write, with its terminator.
const int FEN_BUFFER = 128;

int SetFen(Position* pos, const char* text);
char* GetFen(const Position* pos, char* out);
int SquareFromText(const char* text);
void SetStartPosition(Position* pos);
