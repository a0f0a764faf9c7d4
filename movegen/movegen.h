// Pseudo-legal move generation into the shared move lists.
#pragma once

struct MoveList;
struct Position;

void GenerateAll(const Position* pos, int list);
void GenerateCaptures(const Position* pos, int list);
// The same into a list of the caller's own (a search thread's), which must
// hold MOVE_LIST_CAPACITY entries.
void GenerateAllInto(const Position* pos, MoveList* list);
void GenerateCapturesInto(const Position* pos, MoveList* list);
// True when the side to move has a legal move; uses move list `list`.
bool HasLegalMove(Position* pos, int list);
bool HasLegalMoveIn(Position* pos, MoveList* list);
