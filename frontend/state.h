// Front-end state shared across the engine: the game position and the
// three mode flags.
#pragma once

struct Position;

extern Position* gamePosition;
extern bool uciMode;
extern bool xboardMode;
extern bool forceMode;
