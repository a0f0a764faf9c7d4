// The rows that serve an xboard interface: identification, pings, set-up
// and the clock commands.
#include "frontend/xboard.h"

#include "board/position.h"
#include "frontend/options.h"
#include "frontend/state.h"
#include "search/pool.h"
#include "search/limits.h"
#include "search/timeman.h"
#include "shell/utils.h"
#include "shell/words.h"

namespace {

// The time control of "level" (xboard mode): moves per session (0: all the
// game), increment in ms, and the fixed budget of "st" (-1: none).
int32_t levelMoves = 0;
int32_t levelIncrement = 0;
int32_t fixedBudget = -1;
// The engine's clock as "time" (or "level") last gave it, -1: none yet.
int32_t clockLeft = -1;

// The moves left in the session, counting the one now to be made, when the
// engine is to move.
int32_t MovesToGo() {
  if (levelMoves <= 0) return 0;
  int32_t made = gamePosition->ply < 0 ? 0 : gamePosition->ply / 2;
  return levelMoves - made % levelMoves;
}

// BASE of "level": minutes, or minutes:seconds. False when unreadable.
bool ReadLevelBase(const char* word, double* ms) {
  double minutes;
  if (!ReadSeconds(word, &minutes) || minutes < 0) return false;
  double seconds = 0;
  int n = WordLength(word);
  for (int i = 0; i < n; i++) {
    if (word[i] != ':') continue;
    if (!ReadSeconds(word + i + 1, &seconds) || seconds < 0) return false;
    break;
  }
  *ms = (minutes * 60.0 + seconds) * 1000.0;
  return true;
}

}  // namespace

void RunXboard(const char*) {
  uciMode = false;
  xboardMode = true;
  char options[1024];
  XboardOptionFeatures(options, sizeof options);
  OutF("\nfeature myname=\"Sorlet 5.5 QX\" setboard=1 analyze=1 colors=0 san=0 ping=1 name=1"
       " sigint=0 memory=1 smp=1 variants=\"normal,fischerandom\"%s done=1\n\n", options);
}

// Fischer random is Chess960: X-FEN set-ups and castling as O-O and O-O-O.
void RunVariant(const char* line) {
  const char* name = WordAt(line, 1);
  if (name && WordEquals(name, "fischerandom"))
    chess960Mode = true;
  else if (name && WordEquals(name, "normal"))
    chess960Mode = false;
  else
    OutF("Error (unsupported variant): %s\n", line);
}

// The line comes back with its second letter made an "o": "ping 7" -> "pong 7".
void RunPing(const char* line) {
  OutF("%c%c%s\n", line[0], 'o', line + 2);
}

// The pondering switch; the console takes it too. Read after each move, so
// that during a think it holds from that think's end.
void RunHard(const char*) { ponderOn = true; }
void RunEasy(const char*) { ponderOn = false; }

// "cores N": threads for the next searches.
void RunCores(const char* line) {
  const char* word = WordAt(line, 1);
  int32_t n;
  if (!word || !ReadInt(word, &n)) return;
  SetSearchThreads(n);
}

// Fixed time per move in seconds, truncated to whole milliseconds.
void RunSt(const char* line) {
  const char* word = WordAt(line, 1);
  double seconds;
  if (!word || !ReadSeconds(word, &seconds)) return;
  int32_t ms = ClampInt32(seconds * 1000.0);
  moveBudget = ms < 0 ? 0 : ms;
  budgetUse = TIME_FIXED;
  if (xboardMode) fixedBudget = moveBudget;
}

// "level MPS BASE INC": xboard's time control; it ends a fixed time per
// move. The console keeps taking it as nothing.
void RunLevel(const char* line) {
  if (!xboardMode) return;
  const char* mpsWord = WordAt(line, 1);
  const char* baseWord = WordAt(line, 2);
  const char* incWord = WordAt(line, 3);
  int32_t moves;
  double base, inc;
  if (!mpsWord || !baseWord || !incWord || !ReadInt(mpsWord, &moves) || moves < 0 ||
      !ReadLevelBase(baseWord, &base) || !ReadSeconds(incWord, &inc) || inc < 0) {
    OutF("Error (bad time control): %s\n", line);
    return;
  }
  levelMoves = moves;
  levelIncrement = ClampInt32(inc * 1000.0);
  fixedBudget = -1;
  clockLeft = ClampInt32(base);
  // Until the first "time" the whole base is on the clock.
  moveBudget =
      TimeBudget(ClampInt32(base), levelIncrement, MovesToGo(), gamePosition->ply);
  budgetUse = TimeUseFor(MovesToGo());
}

// The engine's remaining clock in centiseconds.
void RunTime(const char* line) {
  const char* word = WordAt(line, 1);
  int32_t centiseconds;
  if (!word || !ReadInt(word, &centiseconds)) return;
  int32_t ms = ClampInt32(centiseconds * 10.0);
  if (ms < 0) ms = 0;
  if (!xboardMode) {
    moveBudget = TimeForMove(ms, gamePosition->ply);
    budgetUse = TIME_GAME;
  } else if (fixedBudget >= 0) {
    // "st" keeps its budget, but never runs the clock out.
    moveBudget = FixedBudget(fixedBudget, ms);
  } else {
    clockLeft = ms;
    moveBudget = TimeBudget(ms, levelIncrement, MovesToGo(), gamePosition->ply);
    budgetUse = TimeUseFor(MovesToGo());
  }
}

// "time" usually comes before the opponent's move: the share of the session
// is only known once the engine is to move.
void BudgetFromXboardClock() {
  if (!xboardMode || fixedBudget >= 0 || clockLeft < 0) return;
  moveBudget =
      TimeBudget(clockLeft, levelIncrement, MovesToGo(), gamePosition->ply);
  budgetUse = TimeUseFor(MovesToGo());
}
