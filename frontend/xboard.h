// The rows that serve an xboard interface: identification, variants, pings
// and the clock commands, which set the budget of the engine's next move.
#pragma once

void RunXboard(const char* line);
void RunVariant(const char* line);
void RunPing(const char* line);
// "hard" and "easy": pondering on and off.
void RunHard(const char* line);
void RunEasy(const char* line);
// "cores N": the threads of the searches from the next one on.
void RunCores(const char* line);
void RunSt(const char* line);
void RunTime(const char* line);
void RunLevel(const char* line);
// Sets the budget from the clock "time" gave, now that the engine is to move.
void BudgetFromXboardClock();
