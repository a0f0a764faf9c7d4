// EPD reader and judge: the input is a test file. Every line is read as the
// runner reads it, set up, and judged against each legal move; the first few
// lines also go through the runner itself with a zero budget, so each
// position ends at its first poll.
#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "frontend/state.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "frontend/think.h"
#include "search/limits.h"
#include "search/tt.h"
#include "shell/utils.h"
#include "tests/fuzz/harness.h"
#include "tools/epd.h"
#include "shell/textfile.h"

namespace {

const int MAX_RUN_LINES = 6;

char line[LINE_BUFFER];
Position* pos;

// The judge over every legal move of the line's position.
void JudgeLines(const std::string& file) {
  FILE* f = fmemopen((void*)file.data(), file.size(), "r");
  if (f == nullptr) return;
  for (;;) {
    int status = ReadTextLine(f, line);
    if (status != TEXT_LINE_OK) break;
    RequireTrue(strlen(line) <= (size_t)MAX_LINE, "EPD line fits");
    if (IsBlankEpdLine(line) || !SetFen(pos, line)) continue;
    RequirePositionOk(pos, "SetFen of an EPD line");
    GenerateAll(pos, 1);
    for (int i = 0; i < moveLists[1].moveCount; i++) {
      Move m = moveLists[1].entries[i].move;
      if (!MakeMove(pos, m)) continue;
      UnmakeMove(pos);
      IsExpectedMove(pos, m, line);
    }
    RequirePositionOk(pos, "judging");
  }
  fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  gamePosition = NewPosition();
  pos = NewPosition();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the streak the runner asks for.
  const int streak = data[0] % 5;
  std::string file((const char*)data + 1, size - 1);
  JudgeLines(file);

  size_t cut = 0;
  for (int n = 0; n < MAX_RUN_LINES && cut != std::string::npos; n++) {
    cut = file.find('\n', cut);
    if (cut != std::string::npos) cut++;
  }
  if (cut != std::string::npos) file.resize(cut);
  if (file.empty()) return 0;

  uciMode = data[0] & 8;
  // A fresh table: an input must run the same whatever ran before it.
  ResizeHash(1);
  SetStartPosition(gamePosition);
  Position saved;
  CopyPosition(&saved, gamePosition);
  FILE* f = fmemopen((void*)file.data(), file.size(), "r");
  if (f == nullptr) return 0;
  RunEpdSuite(gamePosition, f, streak, EpdTimeLimit(0.0), &ENGINE_EVENTS);
  fclose(f);
  RequireTrue(memcmp(&saved, gamePosition, sizeof saved) == 0, "the runner restores the game position");
  RequirePositionOk(gamePosition, "RunEpdSuite");
  return 0;
}
