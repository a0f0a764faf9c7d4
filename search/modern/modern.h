// The modern style as the shared driver sees it: a start per search, one
// iteration at a time (aspiration inside), and its own use of the clock.
#pragma once
#include "board/types.h"

struct Position;
struct SearchWorker;

// Clears what the last search left in the thread's modern record that this
// one must not use.
void ModernStartSearch(SearchWorker* w);
// One iteration to depth plies from the root: returns an exact score, with
// row 0 of the thread's PV table and its root lines filled as the classic
// root does.
int ModernIteration(SearchWorker* w, Position* pos, int depth);
// After a finished iteration of a timed search: whether to start no other.
bool ModernTimeUp(const SearchWorker* w, int score, int depth);
// Forgets everything the modern part learnt: histories and caches.
void ClearModernState(SearchWorker* w);
