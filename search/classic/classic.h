// The classic style as the driver sees it: its part of a worker made ready,
// cleared for a search or forgotten, and one root search at a time.
#pragma once

struct Position;
struct SearchWorker;

// A new worker's classic part: the main thread evaluates with the game's
// pawn cache, a helper with its own.
void InitClassicState(SearchWorker* w);
// Zeroes the killers and history (start of every search).
void ClearClassicTables(SearchWorker* w);
// Forgets everything the classic part learnt: killers, history and caches.
void ForgetClassic(SearchWorker* w);
// A helper's own pawn cache, sized for the game's; false when the memory
// cannot be had.
bool SizeHelperPawns(SearchWorker* w);
// One iteration from the root; depth in sixteenths of a ply.
int SearchRoot(SearchWorker* w, Position* pos, int alpha, int beta, int depth);
