// The rows that serve an xboard interface: identification, pings, set-up
// and the clock commands.
#include "board/position.h"
#include "frontend/commands.h"
#include "frontend/state.h"
#include "frontend/words.h"
#include "search/control.h"
#include "shell/utils.h"

void RunXboard(const char*) {
  uciMode = false;
  xboardMode = true;
  Out("\nfeature myname=\"Sorlet 5.5 QX\" setboard=1 analyze=1 colors=0 san=0 ping=1 name=1 done=1\n\n");
}

// The line comes back with its second letter made an "o": "ping 7" -> "pong 7".
void RunPing(const char* line) {
  OutF("%c%c%s\n", line[0], 'o', line + 2);
}

void RunSetboard(const char* line) {
  // Everything after the keyword and one space; "" leaves the position as it is.
  const char* fen = line[8] == ' ' ? line + 9 : "";
  SetFen(gamePosition, fen);
}

// Fixed time per move in seconds, truncated to whole milliseconds.
void RunSt(const char* line) {
  const char* word = WordAt(line, 1);
  double seconds;
  if (!word || !ReadSeconds(word, &seconds)) return;
  int32_t ms = ClampInt32(seconds * 1000.0);
  searchControl.timeLimit = ms < 0 ? 0 : ms;
}

// The engine's remaining clock in centiseconds.
void RunTime(const char* line) {
  const char* word = WordAt(line, 1);
  int32_t centiseconds;
  if (!word || !ReadInt(word, &centiseconds)) return;
  int32_t ms = ClampInt32(centiseconds * 10.0);
  searchControl.timeLimit = TimeForMove(ms < 0 ? 0 : ms, gamePosition->ply);
}
