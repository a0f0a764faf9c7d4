// The modern style's row of functions (search/style.h).
#pragma once
#include "search/style.h"

struct SearchWorker;

// Clears what the last search left in the worker's modern part that this
// one must not use; the main thread ages the table.
bool StartModern(SearchWorker* w);
// One iteration to depth plies: aspiration windows around the last score,
// widened until the score is exact, so that it never fails.
Iteration ModernIteration(SearchWorker* w, int depth);
// The modern use of the clock, by what the earlier iterations said.
bool ModernTimeUp(const SearchWorker* w, const TimeManager* clock, int score, int depth);
// Histories and caches as new.
void ForgetModern(SearchWorker* w);
