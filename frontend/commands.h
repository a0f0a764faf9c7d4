// The rows of the command table, one function per command; each gets the
// whole command line.
#pragma once
#include <cstdint>

// xboard dialect
void RunXboard(const char* line);
void RunPing(const char* line);
void RunSetboard(const char* line);
void RunSt(const char* line);
void RunTime(const char* line);
void RunLevel(const char* line);
void RunVariant(const char* line);
// Sets the budget from the clock "time" gave, now that the engine is to move.
void BudgetFromXboardClock();

// UCI dialect
void RunUci(const char* line);
void RunPosition(const char* line);
void RunGo(const char* line);
void RunUciNewGame(const char* line);
// Both hash tables anew at a size (held to 1 to 1024 MB, as xboard's
// "memory" always was), without the size lines.
void ResizeHashQuietly(int32_t megabytes);

// Files
void RunLoad(const char* line);
void RunMirrorTest(const char* line);
void RunEpdtest(const char* line);
