// The modern style as the shared driver sees it: a start per search, one
// iteration at a time (aspiration inside), and its own use of the clock.
#pragma once
#include "board/types.h"

struct Position;

// Clears what the last search left that this one must not use.
void ModernStartSearch();
// One iteration to depth plies from the root: returns an exact score, with
// row 0 of the PV table and the root lines filled as the classic root does.
int ModernIteration(Position* pos, int depth);
// After a finished iteration of a timed search: whether to start no other.
bool ModernTimeUp(int score, int depth);
