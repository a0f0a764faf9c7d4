// The rows that serve a UCI interface: identification, options, the
// position with its moves, and "go" with its clock words.
#include <cstring>

#include "board/position.h"
#include "frontend/command.h"
#include "frontend/commands.h"
#include "frontend/state.h"
#include "frontend/words.h"
#include "search/control.h"
#include "search/tt.h"
#include "shell/utils.h"

// Option ranges offered to the interface and kept by the engine.
static const int MAX_MULTIPV = 128;
static const int MAX_HASH_MB = 1024;

void RunUci(const char*) {
  uciMode = true;
  xboardMode = false;
  Out("id name ");
  Out("Sorlet 5.5 QX");
  Out("\n");
  Out("id author Orlund\n");
  Out("option name Hash type spin default 1 min 1 max 1024\n");
  OutF("option name MultiPV type spin default 1 min 1 max %d\n", MAX_MULTIPV);
  Out("uciok\n");
}

static int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

void RunSetoption(const char* line) {
  const char* name = WordAt(line, 2);
  const char* value = WordAt(line, 4);
  if (!name || !value) return;
  int32_t n;
  ReadInt(value, &n);
  if (WordEquals(name, "MultiPV")) {
    searchControl.multiPV = Clamp(n, 1, MAX_MULTIPV);
  } else if (WordEquals(name, "Hash")) {
    ResizeHash(Clamp(n, 1, MAX_HASH_MB));
  }
}

// Plays the move words from p on; the first word that is not a legal move
// of the position reached ends the list, since the later words were meant
// for a different position.
static void PlayMoveWords(const char* p) {
  char word[8];
  for (; *p != '\0'; p = NextWord(p)) {
    int n = WordLength(p);
    bool played = false;
    if (n <= 5) {
      memcpy(word, p, n);
      word[n] = '\0';
      played = EnterMove(word);
    }
    if (!played) {
      OutF("info string Incorrect move %.*s, the moves after it are ignored\n", n, p);
      return;
    }
  }
}

void RunPosition(const char* line) {
  const char* kind = WordAt(line, 1);
  if (!kind) return;
  if (WordEquals(kind, "startpos")) {
    SetStartPosition(gamePosition);
    // The third word (normally "moves") is not examined.
    const char* moves = WordAt(line, 3);
    if (moves) PlayMoveWords(moves);
  } else if (WordEquals(kind, "fen")) {
    const char* fen = NextWord(kind);
    SetFen(gamePosition, fen);
    // The moves follow the first "moves" anywhere in the line, even one
    // inside a longer word.
    const char* moves = strstr(line, "moves");
    if (moves) PlayMoveWords(NextWord(moves));
  }
}

// The clock words: "infinite" and "movetime" budget this search only;
// "wtime"/"btime" of the side to move set the budget that stays.
void RunGo(const char* line) {
  int32_t kept = searchControl.timeLimit;
  bool once = false;
  int32_t onceLimit = 0;
  const char* w = WordAt(line, 1);
  for (; w && *w != '\0'; w = NextWord(w)) {
    if (WordEquals(w, "infinite")) {
      once = true;
      onceLimit = INFINITE_TIME;
      break;
    }
    bool white = WordEquals(w, "wtime"), black = WordEquals(w, "btime");
    bool movetime = WordEquals(w, "movetime");
    if (!white && !black && !movetime) continue;
    const char* next = NextWord(w);
    int32_t ms;
    if (*next == '\0' || !ReadInt(next, &ms)) continue;
    if (ms < 0) ms = 0;
    if (movetime) {
      once = true;
      onceLimit = ms;
      w = next;
    } else if ((white && gamePosition->side == WHITE) || (black && gamePosition->side == BLACK)) {
      kept = TimeForMove(ms, gamePosition->ply);
      w = next;
    }
  }
  searchControl.timeLimit = once ? onceLimit : kept;
  forceMode = false;
  PlayEngineMove();
  searchControl.timeLimit = kept;
}
