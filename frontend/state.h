// Front-end state: the game position, the force flag, and the output form
// (kept by the output layer).
#pragma once
#include "shell/mode.h"

struct Position;

extern Position* gamePosition;
extern bool forceMode;
// Pondering allowed: the UCI option Ponder, xboard's "hard" and "easy".
extern bool ponderOn;
