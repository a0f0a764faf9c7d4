// Placeholder loop until the command interpreter lands: "perft N", "quit".
#include "frontend/command.h"

#include <cstdlib>

#include "board/position.h"
#include "frontend/match.h"
#include "frontend/state.h"
#include "movegen/perft.h"
#include "shell/utils.h"

void CommandLoop() {
  static char line[LINE_BUFFER];
  for (;;) {
    PrintPrompt();
    ReadLine(line);
    if (MatchCommand(line, "quit", 1)) return;
    if (MatchCommand(line, "perft", 2)) {
      const char* arg = line;
      while (*arg && *arg != ' ') arg++;
      Perft(gamePosition, atoi(arg));
      continue;
    }
    OutF("Unknown command: %s\n", line);
  }
}
