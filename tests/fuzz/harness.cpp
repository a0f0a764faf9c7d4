/*
 * Sets the process up for fuzzing and supplies the checks that abort on a fault. FuzzSetUp must
 * run first: it replaces standard input with a pipe, whose write end stays in stdinWriter for
 * QueueStopLine.
 */
#include "tests/fuzz/harness.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "board/check.h"
#include "board/position.h"
#include "frontend/command.h"
#include "movegen/movelist.h"
#include "search/tt.h"
#include "shell/utils.h"

static int stdinWriter = -1;

void FuzzSetUp() {
  int devnull = open("/dev/null", O_WRONLY);
  if (devnull >= 0) {
    dup2(devnull, STDOUT_FILENO);
    close(devnull);
  }
  int fds[2];
  if (pipe(fds) == 0) {
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    // Keeping this end open is what prevents an end of input on the read side.
    stdinWriter = fds[1];
    // With a full pipe, write fails at once instead of hanging the run.
    fcntl(stdinWriter, F_SETFL, O_NONBLOCK);
  }
  // As DetectConsole does for a pipe, but SIGINT stays with libFuzzer.
  inputIsPipe = true;
  signal(SIGPIPE, SIG_IGN);
  InitBitboards();
  AllocMoveLists();
  InitHashKeys();
  AllocHash();
}

void QueueStopLine() {
  if (stdinWriter < 0 || InputAvailable()) return;
  ssize_t n = write(stdinWriter, "stop\n", 5);
  (void)n;
}

std::string FuzzText(const uint8_t* data, size_t size, size_t max) {
  if (size > max) size = max;
  // Returning through c_str() also cuts the text at its first NUL byte.
  return std::string((const char*)data, size).c_str();
}

void RequirePositionOk(const Position* pos, const char* context) {
  const char* fault = PositionFault(pos);
  if (fault == nullptr) return;
  char fen[FEN_BUFFER];
  fprintf(stderr, "position fault after %s: %s\n  %s\n", context, fault, GetFen(pos, fen));
  abort();
}

void RequireTrue(bool ok, const char* message) {
  if (ok) return;
  fprintf(stderr, "fuzz check failed: %s\n", message);
  abort();
}
