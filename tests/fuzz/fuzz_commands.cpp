// Command interpreter: the input is a whole session of lines, each handled
// as the command loop handles it (a coordinate move, else the first matching
// row). The position checker runs after every line. Searches are stopped by
// a "stop" line waiting on standard input, so each ends at its first poll.
#include <cstring>

#include "board/position.h"
#include "frontend/command.h"
#include "frontend/moves.h"
#include "frontend/play.h"
#include "frontend/state.h"
#include "shell/words.h"
#include "search/limits.h"
#include "search/options.h"
#include "search/tt.h"
#include "shell/utils.h"
#include "tools/bench.h"
#include "tests/fuzz/harness.h"

namespace {

const int MAX_LINES = 200;
const int MAX_SEARCHES = 12;
const int32_t MAX_FUZZ_HASH_MB = 4;
const int MAX_FUZZ_PERFT = 2;
const int MAX_FUZZ_BENCH = 2;

bool Is(const CommandRow* row, const char* keyword) {
  return row != nullptr && strcmp(row->keyword, keyword) == 0;
}

// Lines left out: "quit" would end the run, "hard" would wait for a reply,
// the file commands would read whatever the input names, big hashes, many
// threads, deep perfts and deep benches (the bench does not poll) only cost
// time.
bool Skipped(const CommandRow* row, const char* line) {
  if (Is(row, "quit") || Is(row, "load") || Is(row, "mt") || Is(row, "epdtest")) return true;
  // Pondering under xboard waits for the opponent's move, which no line brings.
  if (Is(row, "hard")) return true;
  if (Is(row, "perft")) {
    int32_t depth = 1;
    const char* word = WordAt(line, 1);
    if (word) ReadInt(word, &depth);
    return depth > MAX_FUZZ_PERFT;
  }
  if (Is(row, "bench")) {
    const char* word = WordAt(line, 1);
    if (!word) return true;
    return BenchDepthFrom(word, WordLength(word)) > MAX_FUZZ_BENCH;
  }
  // Option lines in any form and case, "memory" and "cores": a number above
  // the small limit could ask for gigabytes or dozens of threads.
  if (Is(row, "setoption") || Is(row, "option") || Is(row, "memory") || Is(row, "cores")) {
    for (const char* p = line; *p; p++) {
      if (*p < '0' || *p > '9') continue;
      int32_t n = 0;
      ReadInt(p, &n);
      if (n > MAX_FUZZ_HASH_MB) return true;
      while (*p >= '0' && *p <= '9') p++;
      if (!*p) break;
    }
  }
  return false;
}

// The start-up state of a pipe session.
void ResetSession() {
  uciMode = true;
  xboardMode = false;
  forceMode = false;
  moveBudget = 2000;
  searchOptions.multiPV = 1;
  ResizeHash(1);
  SetStartPosition(gamePosition);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  gamePosition = NewPosition();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetSession();
  std::string session((const char*)data, size);
  int lines = 0, searches = 0;
  size_t start = 0;
  while (start < session.size() && lines < MAX_LINES) {
    size_t end = session.find('\n', start);
    if (end == std::string::npos) end = session.size();
    // As ReadLine gives it: trailing CR/LF gone, cut at a NUL byte.
    std::string line = session.substr(start, end - start).c_str();
    while (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    lines++;
    const char* text = line.c_str();

    if (MoveFromCoord(gamePosition, text) != 0) {
      if (EnterMove(text) && !forceMode && searches < MAX_SEARCHES) {
        searches++;
        QueueStopLine();
        SearchLimits limits = LimitsFor(MODE_THINK, 0);
        PlayEngineMove(&limits);
      }
    } else {
      const CommandRow* row = FindCommand(text);
      if (row == nullptr || Skipped(row, text)) continue;
      if (Is(row, "go") || Is(row, "analyze")) {
        if (searches >= MAX_SEARCHES) continue;
        searches++;
        QueueStopLine();
      }
      row->run(text);
    }
    RequirePositionOk(gamePosition, text);
  }
  return 0;
}
