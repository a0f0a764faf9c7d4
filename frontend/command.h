// The command loop: the engine's one main loop after start-up.
#pragma once
#include "shell/match.h"

void CommandLoop();
// The row the command loop runs for a line, or nullptr.
const CommandRow* FindCommand(const char* line);
