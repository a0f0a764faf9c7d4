// Input lines and the non-blocking "is input waiting" test.
#pragma once

// Longest input line taken; a longer one is dropped with a message.
const int MAX_LINE = 1 << 20;
// Callers supply a buffer of this size.
const int LINE_BUFFER = MAX_LINE + 1;

extern bool inputIsPipe;

void DetectConsole();
// Reads one whole line (raw line logged, trailing CR/LF stripped): a kept
// line first, else the next one from standard input. False at the end of
// input, with an empty buffer.
bool ReadLine(char* buffer);
// True when a read would not wait: a kept line, bytes already in our stream
// buffer, waiting bytes on the descriptor, or the end of input.
bool InputAvailable();
// True once the input has ended and every line read from it is used up.
bool InputEnded();

// Perft and the EPD runner keep the lines they do not handle; the command
// loop runs them, in order, when the run is over. Lines kept between
// BeginKeeping and EndKeeping are not read again before EndKeeping.
void BeginKeeping();
void KeepLine(const char* line);
void EndKeeping();
// Puts a line back at the head of the input: the next ReadLine hands it
// over again (the search ends on it and leaves it to the command loop).
void UnreadLine(const char* line);
// Orderly end of the process: close the log, exit with status 0.
[[noreturn]] void QuitEngine();
// Run by QuitEngine before the program ends (the search ends its helper
// threads there); one hook, installed by the layer that needs it.
void SetQuitHook(void (*hook)());
