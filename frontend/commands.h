// The rows of the command table, one function per command; each gets the
// whole command line.
#pragma once

// xboard dialect
void RunXboard(const char* line);
void RunPing(const char* line);
void RunSetboard(const char* line);
void RunSt(const char* line);
void RunTime(const char* line);

// UCI dialect
void RunUci(const char* line);
void RunPosition(const char* line);
void RunSetoption(const char* line);
void RunGo(const char* line);

// Files
void RunLoad(const char* line);
void RunMirrorTest(const char* line);
void RunEpdtest(const char* line);
