// The rows that serve a UCI interface: identification, options, the
// position with its moves, and "go" with its clock words.
#include "frontend/uci.h"

#include <cstring>

#include "board/position.h"
#include "frontend/gamefen.h"
#include "frontend/moves.h"
#include "frontend/options.h"
#include "frontend/play.h"
#include "frontend/state.h"
#include "movegen/listed.h"
#include "search/limits.h"
#include "search/timeman.h"
#include "shell/utils.h"
#include "shell/words.h"

void RunUci(const char*) {
  uciMode = true;
  xboardMode = false;
  Out("id name ");
  Out("Sorlet 5.5 QX");
  Out("\n");
  Out("id author Orlund\n");
  PrintUciOptions();
  Out("uciok\n");
}

// A new game: nothing learnt in the last one is kept.
void RunUciNewGame(const char*) { ClearAllTables(); }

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
    // The moves belong to the position refused with it.
    if (!SetGameFen(fen)) return;
    // The moves follow the first "moves" anywhere in the line, even one
    // inside a longer word.
    const char* moves = strstr(line, "moves");
    if (moves) PlayMoveWords(NextWord(moves));
  }
}

namespace {

// The number after a limit word, when there is one; a word that is no
// number is not consumed.
bool ReadValue(const char** w, int32_t* value) {
  const char* next = NextWord(*w);
  if (*next == '\0' || !ReadInt(next, value)) return false;
  *w = next;
  return true;
}

// A legal move of the game position written at w, or 0.
Move LegalMoveAt(const char* w) {
  char word[8];
  int n = WordLength(w);
  if (n > 5) return 0;
  for (int i = 0; i < n; i++) word[i] = w[i];
  word[n] = '\0';
  Move m = MoveFromCoord(gamePosition, word);
  if (m == 0) return 0;
  if (!IsListedMove(gamePosition, m) || !MakeMove(gamePosition, m)) return 0;
  UnmakeMove(gamePosition);
  return m;
}

bool IsGoWord(const char* w) {
  static const char* const WORDS[] = {"wtime", "btime", "winc", "binc", "movestogo", "depth",
                                      "nodes", "mate", "movetime", "infinite", "ponder",
                                      "searchmoves"};
  for (const char* word : WORDS)
    if (WordEquals(w, word)) return true;
  return false;
}

}  // namespace

// "go" and its limits. The clock of the side to move (with its increment
// and the moves to go) sets the budget that stays for later searches;
// "movetime", "infinite" and the depth, node and mate limits hold for this
// search only. A search with only depth, node or mate limits has no clock;
// "infinite" keeps its answer until "stop" whatever ends the search.
void RunGo(const char* line) {
  SearchLimits limits = LimitsFor(MODE_THINK, 0);
  const bool white = gamePosition->side == WHITE;
  int32_t kept = moveBudget, keptUse = budgetUse;
  int32_t remaining = -1, increment = 0, movesToGo = 0, moveTime = -1;
  bool infinite = false, limited = false, searchMoves = false, pondering = false;
  for (const char* w = WordAt(line, 1); w && *w != '\0'; w = NextWord(w)) {
    int32_t v;
    bool mine = WordEquals(w, white ? "wtime" : "btime");
    bool myInc = WordEquals(w, white ? "winc" : "binc");
    if (WordEquals(w, "infinite")) {
      infinite = true;
    } else if (WordEquals(w, "ponder")) {
      pondering = true;
    } else if (mine && ReadValue(&w, &v)) {
      remaining = v < 0 ? 0 : v;
    } else if (myInc && ReadValue(&w, &v)) {
      increment = v < 0 ? 0 : v;
    } else if (WordEquals(w, "movestogo") && ReadValue(&w, &v)) {
      movesToGo = v < 0 ? 0 : v;
    } else if (WordEquals(w, "movetime") && ReadValue(&w, &v)) {
      moveTime = v < 0 ? 0 : v;
    } else if (WordEquals(w, "depth") && ReadValue(&w, &v)) {
      limits.depth = v < 1 ? 1 : v;
      limited = true;
    } else if (WordEquals(w, "nodes") && ReadValue(&w, &v)) {
      limits.nodes = v < 1 ? 1 : v;
      limited = true;
    } else if (WordEquals(w, "mate") && ReadValue(&w, &v)) {
      limits.mate = v < 1 ? 1 : v;
      limited = true;
    } else if (WordEquals(w, "searchmoves")) {
      searchMoves = true;
      // The moves run up to the next word of "go"; words that are not
      // legal moves here are passed over.
      while (*NextWord(w) != '\0' && !IsGoWord(NextWord(w))) {
        w = NextWord(w);
        Move m = LegalMoveAt(w);
        bool seen = false;
        for (int i = 0; i < limits.searchMoveCount; i++) seen = seen || limits.searchMoves[i] == m;
        if (m != 0 && !seen && limits.searchMoveCount < MAX_SEARCH_MOVES)
          limits.searchMoves[limits.searchMoveCount++] = m;
      }
    }
    // Other words (the other side's clock) do nothing.
  }
  if (searchMoves && limits.searchMoveCount == 0)
    Out("info string searchmoves names no legal move, all moves are searched\n");

  // The search's budget goes through the move budget, as the clock's does
  // (PlayEngineMove); the budget of later moves is what the clock left.
  if (remaining >= 0) {
    kept = TimeBudget(remaining, increment, movesToGo, gamePosition->ply);
    keptUse = TimeUseFor(movesToGo);
  }
  budgetUse = keptUse;
  if (infinite) {
    moveBudget = INFINITE_TIME;
    ponder.answerWaits = true;
  } else if (moveTime >= 0) {
    // The time to search, all of it ("movetime 0" or less: a move at once).
    moveBudget = moveTime;
    budgetUse = TIME_WHOLE;
  } else if (remaining >= 0) {
    moveBudget = kept;
  } else if (limited) {
    moveBudget = INFINITE_TIME;
  }
  // Pondering: no clock, and no answer before "ponderhit" or "stop"; the
  // budget waits for the hit.
  if (pondering) {
    ponder.pondering = true;
    ponder.budget = moveBudget;
    moveBudget = INFINITE_TIME;
    ponder.answerWaits = true;
  }
  forceMode = false;
  PlayEngineMove(&limits);
  ponder.pondering = false;
  ponder.answerWaits = false;
  moveBudget = kept;
  budgetUse = keptUse;
}
