/*
 * Sends text to standard output and, while a log is open, to the log too. OutF formats first and
 * hands the result to Out, so both share one path.
 */
#include "shell/output.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "shell/require.h"

FILE* logFile = nullptr;

void OpenLog() {
  if (logFile == nullptr) logFile = fopen("sorlet.log", "a");
}

void CloseLog() {
  if (logFile != nullptr) fclose(logFile);
  logFile = nullptr;
}

void Out(const char* text) {
  fputs(text, stdout);
  if (logFile != nullptr) {
    fputs(text, logFile);
    fflush(logFile);
  }
}

void OutF(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  // The returned length leaves out the terminator: 511 characters still fit in small, 512 go to
  // the heap.
  if (n < (int)sizeof small) {
    Out(small);
    return;
  }
  char* big = (char*)malloc((size_t)n + 1);
  REQUIRE(big != NULL);
  // The first pass used up args, so the list must be restarted.
  va_start(args, format);
  vsnprintf(big, (size_t)n + 1, format, args);
  va_end(args);
  Out(big);
  free(big);
}

void SetTextColor(int bright) {
  // Asked once: colour codes go only to a terminal, never into a pipe or the log.
  static const int toTerminal = isatty(STDOUT_FILENO);
  if (!toTerminal) return;
  // write() goes around stdio, so buffered text has to leave first to keep its own colour.
  fflush(stdout);
  const char* code = bright ? "\033[1m" : "\033[0m";
  ssize_t ignored = write(STDOUT_FILENO, code, strlen(code));
  (void)ignored;
}
