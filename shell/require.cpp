#include "shell/require.h"

#include <cstdio>
#include <cstdlib>

#include "shell/output.h"

void RequireFailed(const char* condition, const char* file, int line) {
  fprintf(stderr, "%s:%d: Assertion `%s' failed.\n", file, line, condition);
  // The log is a transcript: it ends with the reason.
  if (logFile != nullptr) {
    fprintf(logFile, "%s:%d: Assertion `%s' failed.\n", file, line, condition);
    fflush(logFile);
  }
  abort();
}
