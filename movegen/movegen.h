// Pseudo-legal move generation into the shared move lists.
#pragma once

struct Position;

void GenerateAll(const Position* pos, int list);
void GenerateCaptures(const Position* pos, int list);
// True when the side to move has a legal move; uses move list `list`.
bool HasLegalMove(Position* pos, int list);
