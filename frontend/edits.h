// The commands by which an interface takes the game out of the engine's
// hands (xboard's Edit Game, Edit Position, Take Back, a game ended). The
// command table carries these rows; a line that matches one while the
// engine thinks on its move ends that think (frontend/checkinput.cpp).
#pragma once
#include "shell/match.h"

void RunForce(const char* line);
// "new" and "result": a fresh game from the start position.
void RunNew(const char* line);
void RunRemove(const char* line);
void RunSetboard(const char* line);
void RunUndo(const char* line);

constexpr CommandRow FORCE_ROW = {"force", 5, RunForce};
constexpr CommandRow NEW_ROW = {"new", 3, RunNew};
constexpr CommandRow REMOVE_ROW = {"remove", 3, RunRemove};
constexpr CommandRow RESULT_ROW = {"result", 6, RunNew};
constexpr CommandRow SETBOARD_ROW = {"setboard", 8, RunSetboard};
constexpr CommandRow UNDO_ROW = {"undo", 1, RunUndo};

// True when the line is one of them, abbreviated as the command loop takes it.
bool EditsTheGame(const char* line);
