#include <cstdint>

#include "board/position.h"
#include "frontend/state.h"
#include "search/alphabeta.h"
#include "search/ordering.h"
#include "search/search.h"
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

// Iterative deepening with aspiration windows; returns the move to play
// (0 when there is none). Only Think has the time rule; a depth limit ends
// any search once an iteration of that depth lands inside its window.
Move Iterate(Position* pos, bool timed) {
  SearchControl& sc = searchControl;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  Move best = 0;
  bool reached = false;
  sc.iterDepth = 1;
  for (;;) {
    int s = SearchRoot(pos, alpha, beta, sc.iterDepth * ONE_PLY);
    if (sc.stop != STOP_NONE) break;
    const char* mark = "";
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
        alpha = s - ASPIRATION;
        beta = s + ASPIRATION;
        if (timed && ElapsedMs() >= (int64_t)sc.timeLimit * 3 / 4) sc.stop = STOP_MOVE;
        if (sc.depthLimit > 0 && sc.iterDepth >= sc.depthLimit) reached = true;
      }
    }
    // A failed depth is reported as the depth it tried.
    int searched = mark[0] ? sc.iterDepth + 1 : sc.iterDepth;
    PrintPV(pos, searched, s, mark);
    best = sc.bestLineLength > 0 ? sc.bestLine[0] : 0;
    if (reached) break;
    sc.iterDepth++;
    if (sc.iterDepth > LAST_ITERATION) break;
  }
  return best;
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

Move RunSearch(Position* pos, int mode) {
  StartSearch(mode);
  CopyPosition(&searchCopy, pos);
  ClearSearchTables();
  EchoPosition(&searchCopy);
  return Iterate(&searchCopy, mode == MODE_THINK);
}

void Think(Position* pos) {
  SearchControl& sc = searchControl;
  Move best = RunSearch(pos, MODE_THINK);

  if (sc.stop == STOP_ABORT) return;
  if (best == 0) {
    // Nothing to play (no legal move, or stopped before the first
    // iteration ended); a UCI interface still waits for an answer.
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

void Analyze(Position* pos) { RunSearch(pos, MODE_ANALYZE); }
