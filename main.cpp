// Entry point: the start-up sequence in its fixed order, then the command loop.
#include <cstring>

#include "board/position.h"
#include "frontend/command.h"
#include "frontend/state.h"
#include "frontend/words.h"
#include "search/tt.h"
#include "shell/utils.h"

int main(int argc, char** argv) {
  // 1. Command line: "-log" opens the log, "-hash N" asks for a hash size.
  int32_t requestedHash = 0;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "-log") == 0) OpenLog();
    // Text that is no number reads as 0; huge numbers saturate.
    if (strcmp(argv[i - 1], "-hash") == 0) ReadInt(argv[i], &requestedHash);
  }

  // 2. Banner, in every mode.
  SetTextColor(1);
  Out("\n");
  Out("Sorlet 5.5 QX");
  Out(" (");
  Out("31-Dec-2007");
  Out(")\n\n");
  SetTextColor(0);

  // 3. Console or pipe.
  DetectConsole();
  // 4. Geometry tables.
  InitBitboards();
  // 5. Move lists.
  AllocMoveLists();
  // 6. Zobrist keys.
  InitHashKeys();
  // 7-8. Hash tables at their default size, then the requested size.
  AllocHash();
  if (requestedHash != 0) {
    Out("resize hash:\n");
    // A negative size asks for the smallest tables.
    ResizeHash(requestedHash < 1 ? 1 : requestedHash);
  }
  // 9.
  Out("\n");
  // 10. The game position.
  gamePosition = NewPosition();
  SetFen(gamePosition, START_FEN);
  // 11.
  CommandLoop();
  // 12-13.
  QuitEngine();
}
