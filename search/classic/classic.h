// The classic style's row of functions (search/style.h), and its root search.
#pragma once
#include "search/style.h"

struct Position;
struct SearchWorker;

// Zeroes the killers and history and opens the window. The main thread
// evaluates with the game's pawn cache, a helper with its own, sized for
// the game's.
bool StartClassic(SearchWorker* w);
// One iteration inside the aspiration window, which it then sets for the
// next: around the score, or wide open after a failure.
Iteration ClassicIteration(SearchWorker* w, int depth);
// The design's rule: no new iteration after three quarters of the budget.
bool ClassicTimeUp(const SearchWorker* w, const TimeManager* clock, int score, int depth);
// The full-window evaluation, with the game's pawn cache.
int ClassicEvaluate(SearchWorker* w, const Position* pos);
// Killers, history and caches as new.
void ForgetClassic(SearchWorker* w);
// One pass over the root moves; depth in sixteenths of a ply.
int SearchRoot(SearchWorker* w, Position* pos, int alpha, int beta, int depth);
