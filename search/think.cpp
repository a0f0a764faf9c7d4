#include <cstdint>

#include "board/position.h"
#include "shell/mode.h"
#include "movegen/movegen.h"
#include "search/alphabeta.h"
#include "search/modern/modern.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/style.h"
#include "movegen/movelist.h"
#include "shell/clock.h"
#include "shell/output.h"

namespace {

const int ASPIRATION = 50;
const int LAST_ITERATION = 63;

// The search's private copy of the game position.
Position searchCopy;

void EchoPosition(const Position* pos) {
  if (uciMode) return;
  char fen[FEN_BUFFER];
  Out("\n");
  Out(GetFen(pos, fen));
  Out("\n\n");
}

// A mate in at most limit moves for the side to move.
bool MateWithin(int score, int limit) {
  return limit > 0 && score > MATE_BOUND && (MATE - score) / 2 + 1 <= limit;
}

// Iterative deepening with aspiration windows; returns the move of the last
// finished iteration (0 when none finished). Only a game search keeps to
// the three-quarter rule, or to the modern style's own use of the clock.
// The modern iteration sets its windows itself and never fails.
Move Iterate(Position* pos, bool timed, IterationReport report, bool modern) {
  SearchControl& sc = searchControl;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  Move best = 0;
  sc.iterDepth = 1;
  for (;;) {
    int s = modern ? ModernIteration(pos, sc.iterDepth)
                   : SearchRoot(pos, alpha, beta, sc.iterDepth * ONE_PLY);
    if (sc.stop != STOP_NONE) break;
    const char* mark = "";
    bool limitReached = false;
    if (s <= alpha) {
      mark = "?";
      sc.iterDepth--;
      alpha = -INFINITE_SCORE;
      beta = INFINITE_SCORE;
    } else {
      SaveBestLine();
      if (s >= beta) {
        mark = "!";
        sc.iterDepth--;
        alpha = -INFINITE_SCORE;
        beta = INFINITE_SCORE;
      } else {
        if (!modern) {
          alpha = s - ASPIRATION;
          beta = s + ASPIRATION;
        }
        if (timed && (modern ? ModernTimeUp(s, sc.iterDepth)
                             : ElapsedMs() >= (int64_t)sc.timeLimit * 3 / 4))
          sc.stop = STOP_MOVE;
        // The limits end the search as its last iteration does.
        limitReached = (sc.depthLimit > 0 && sc.iterDepth >= sc.depthLimit) ||
                       MateWithin(s, sc.mateLimit);
      }
    }
    // A failed depth is reported as the depth it tried.
    int searched = mark[0] ? sc.iterDepth + 1 : sc.iterDepth;
    if (report) {
      if (report(pos, searched, s, mark)) limitReached = true;
    } else {
      PrintPV(pos, searched, s, mark);
    }
    best = sc.bestLineLength > 0 ? sc.bestLine[0] : 0;
    if (limitReached) break;
    sc.iterDepth++;
    if (sc.iterDepth > LAST_ITERATION) break;
  }
  return best;
}

// When no iteration finished: the best root move the unfinished one has
// searched, or else the first legal move the root may play.
Move FallbackMove(Position* pos) {
  if (pvLength[0] > 0) return pv[0][0];
  GenerateAll(pos, 0);
  const MoveList& list = moveLists[0];
  for (int i = 0; i < list.moveCount; i++) {
    Move m = list.entries[i].move;
    if (!IsSearchMove(m) || !MakeMove(pos, m)) continue;
    UnmakeMove(pos);
    return m;
  }
  return 0;
}

}  // namespace

void StartSearch(int mode) {
  SearchControl& sc = searchControl;
  sc.mode = mode;
  sc.stop = STOP_NONE;
  sc.nodes = 0;
  sc.qnodes = 0;
  sc.startTime = GetMilliseconds();
}

void SaveBestLine() {
  SearchControl& sc = searchControl;
  int n = pvLength[0];
  if (n > MAX_PLY) n = MAX_PLY;
  for (int i = 0; i < n; i++) sc.bestLine[i] = pv[0][i];
  sc.bestLineLength = n;
}

Move RunSearch(Position* pos, int mode, IterationReport report) {
  // The style is read once: a change during the search holds from the next one.
  const bool modern = searchStyle == STYLE_MODERN;
  StartSearch(mode);
  CopyPosition(&searchCopy, pos);
  ClearSearchTables();
  if (modern) ModernStartSearch();
  if (mode != MODE_EPD) EchoPosition(&searchCopy);
  Move best = Iterate(&searchCopy, mode == MODE_THINK, report, modern);
  if (best == 0 && searchControl.stop != STOP_ABORT) best = FallbackMove(&searchCopy);
  return best;
}

void Think(Position* pos) {
  SearchControl& sc = searchControl;
  Move best = RunSearch(pos, MODE_THINK);
  // "go infinite" answers only when asked, also after ending by itself.
  if (sc.stop != STOP_ABORT && sc.waitForStop && searchHooks.wait) searchHooks.wait();
  if (sc.stop == STOP_ABORT) return;
  if (best == 0) {
    // No legal move: a UCI interface still waits for an answer.
    if (uciMode) Out("\nbestmove 0000\n");
    return;
  }
  char text[MOVE_BUFFER];
  MoveToCoord(best, text);
  if (uciMode) {
    OutF("\nbestmove %s\n", text);
  } else {
    SetTextColor(1);
    OutF("\nmove %s\n\n", text);
    SetTextColor(0);
  }
  MakeMove(pos, best);
}

// An analysis restarts from depth 1 whenever the position changes under
// it, and after its last iteration waits for the command that ends it.
void Analyze(Position* pos) {
  SearchControl& sc = searchControl;
  for (;;) {
    RunSearch(pos, MODE_ANALYZE);
    if (sc.stop == STOP_NONE && searchHooks.wait) searchHooks.wait();
    if (sc.stop != STOP_RESTART) return;
  }
}
