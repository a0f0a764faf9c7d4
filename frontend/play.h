// The engine's move in a game: it thinks, plays, and then ponders on the
// reply it expects while pondering is on (xboard's "hard").
#pragma once

struct SearchLimits;

// Thinks within limits on the game position with the budget the clock
// gives now, plays the answer, writes the pongs asked for meanwhile, and
// ponders; plays on after each hit.
void PlayEngineMove(SearchLimits* limits);
