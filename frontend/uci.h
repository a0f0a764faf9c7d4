// The rows that serve a UCI interface: identification, the position with
// its moves, "go" with its limits, and a new game.
#pragma once

void RunUci(const char* line);
void RunPosition(const char* line);
void RunGo(const char* line);
void RunUciNewGame(const char* line);
