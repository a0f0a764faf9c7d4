// The one output path: standard output, then the log, flushed at once.
#pragma once
#include <cstdio>

extern FILE* logFile;

void OpenLog();
void CloseLog();
void Out(const char* text);
// printf-style convenience over Out; long results are not cut.
void OutF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Bright or normal text; escape codes only when standard output is a terminal.
void SetTextColor(int bright);
