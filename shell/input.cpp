#include "shell/input.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <poll.h>
#include <unistd.h>

#include "shell/mode.h"
#include "shell/output.h"

bool inputIsPipe = false;

// Our own stdin buffer: lines are cut from it, and bytes left in it count as
// waiting input even when the descriptor itself is empty.
static char streamBuffer[65536];
static int streamStart = 0;
static int streamEnd = 0;
static bool streamEof = false;

// Lines waiting for the command loop, and those kept by the run in progress.
static std::deque<std::string> keptLines;
static std::deque<std::string> runLines;
static bool keeping = false;

void DetectConsole() {
  inputIsPipe = !isatty(STDIN_FILENO);
  if (inputIsPipe) uciMode = true;
  setvbuf(stdout, nullptr, _IONBF, 0);
  // An interface that goes away must not kill us on the next write; the end
  // of its input ends the engine instead.
  signal(SIGPIPE, SIG_IGN);
  // xboard interrupts its engines with SIGINT (before "force" and the like);
  // under an interface only the protocol lines count.
  if (inputIsPipe) signal(SIGINT, SIG_IGN);
}

static void (*quitHook)() = nullptr;

void SetQuitHook(void (*hook)()) { quitHook = hook; }

[[noreturn]] void QuitEngine() {
  if (quitHook) quitHook();
  CloseLog();
  exit(0);
}

// Refills the stream buffer; false at the end of input.
static bool FillStream() {
  if (streamEof) return false;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, streamBuffer, sizeof streamBuffer);
    if (n > 0) {
      streamStart = 0;
      streamEnd = (int)n;
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    streamEof = true;
    return false;
  }
}

static void LogRaw(const char* text, size_t length) {
  if (logFile == nullptr) return;
  fwrite(text, 1, length, logFile);
  fflush(logFile);
}

void BeginKeeping() { keeping = true; }

void KeepLine(const char* line) {
  if (keeping)
    runLines.push_back(line);
  else
    keptLines.push_back(line);
}

// The run's lines came before everything still queued.
void EndKeeping() {
  keeping = false;
  while (!runLines.empty()) {
    keptLines.push_front(runLines.back());
    runLines.pop_back();
  }
}

void UnreadLine(const char* line) { keptLines.push_front(line); }

bool ReadLine(char* buffer) {
  if (!keptLines.empty()) {
    // Already logged when it was first read.
    const std::string& kept = keptLines.front();
    memcpy(buffer, kept.c_str(), kept.size() + 1);
    keptLines.pop_front();
    return true;
  }
  for (;;) {
    int length = 0;
    bool tooLong = false;
    bool ended = false;
    for (;;) {
      if (streamStart == streamEnd && !FillStream()) break;
      char* start = streamBuffer + streamStart;
      int avail = streamEnd - streamStart;
      char* nl = (char*)memchr(start, '\n', (size_t)avail);
      int take = nl != nullptr ? (int)(nl - start) + 1 : avail;
      LogRaw(start, (size_t)take);
      if (!tooLong) {
        if (length + take > MAX_LINE + 1) {
          tooLong = true;
        } else {
          memcpy(buffer + length, start, (size_t)take);
          length += take;
        }
      }
      streamStart += take;
      if (nl != nullptr) {
        ended = true;
        break;
      }
    }
    if (!ended && length == 0 && !tooLong) {
      buffer[0] = '\0';
      return false;
    }
    if (tooLong) {
      OutF("Line longer than %d characters ignored\n", MAX_LINE);
      continue;
    }
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) length--;
    if (length > MAX_LINE) {
      OutF("Line longer than %d characters ignored\n", MAX_LINE);
      continue;
    }
    buffer[length] = '\0';
    return true;
  }
}

bool InputEnded() { return streamEof && streamStart == streamEnd && keptLines.empty(); }

bool InputAvailable() {
  if (!keptLines.empty() || streamStart < streamEnd || streamEof) return true;
  struct pollfd p;
  p.fd = STDIN_FILENO;
  p.events = POLLIN;
  p.revents = 0;
  int r = poll(&p, 1, 0);
  if (r < 0) return errno != EINTR;
  return r > 0;
}
