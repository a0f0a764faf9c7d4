// Input lines and the non-blocking "is input waiting" test.
#pragma once

// Longest input line taken; a longer one is dropped with a message.
const int MAX_LINE = 1 << 20;
// Callers supply a buffer of this size.
const int LINE_BUFFER = MAX_LINE + 1;

extern bool inputIsPipe;

void DetectConsole();
// Reads one whole line (raw line logged, trailing CR/LF stripped). At the end
// of input the engine shuts down as "quit" does.
void ReadLine(char* buffer);
bool InputAvailable();
// Orderly end of the process: close the log, exit with status 0.
[[noreturn]] void QuitEngine();
