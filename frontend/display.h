// Console pictures of a position: the board with its move history, the
// attack counts, and the list of legal moves.
#pragma once

struct Position;

void PrintBoard(const Position* pos);
void PrintAttacks(const Position* pos);
// Writes the legal moves in generation order and their count (front-end list).
void PrintLegalMoves(Position* pos);
