#include <cstdint>

#include "board/position.h"
#include "shell/mode.h"
#include "movegen/movegen.h"
#include "search/pool.h"
#include "search/score.h"
#include "search/search.h"
#include "search/style.h"
#include "search/worker.h"
#include "movegen/movelist.h"
#include "shell/clock.h"
#include "shell/output.h"

namespace {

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

// Iterative deepening; returns the move of the last finished iteration (0
// when none finished). A failed iteration is searched again at its depth.
// Only a game search keeps to the style's use of the clock.
Move Iterate(SearchWorker* w, const SearchStyle* style, bool timed, IterationReport report) {
  SearchControl& sc = searchControl;
  Position* pos = &w->root;
  Move best = 0;
  sc.iterDepth = 1;
  for (;;) {
    w->rootDepth = sc.iterDepth;
    const Iteration it = style->iterate(w, sc.iterDepth);
    const int s = it.score;
    PublishNodes(w);
    if (sc.stop != STOP_NONE) break;
    const char* mark = "";
    bool limitReached = false;
    if (it.fail == ITERATION_FAIL_LOW) {
      mark = "?";
      sc.iterDepth--;
    } else {
      SaveBestLine();
      if (it.fail == ITERATION_FAIL_HIGH) {
        mark = "!";
        sc.iterDepth--;
      } else {
        if (timed && style->timeUp(w, s, sc.iterDepth)) sc.stop = STOP_MOVE;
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


// The answer when the side to move is mated or stalemated: UCI's null move,
// else the game's result in the form xboard takes as a claim.
void AnnounceNoMove(const Position* pos) {
  if (uciMode) {
    Out("\nbestmove 0000\n");
    return;
  }
  bool mated = IsAttacked(pos, pos->king[pos->side], pos->opp);
  if (!mated)
    Out("1/2-1/2 {Stalemate}\n");
  else if (pos->side == WHITE)
    Out("0-1 {Black mates}\n");
  else
    Out("1-0 {White mates}\n");
}

// When no iteration finished: the best root move the unfinished one has
// searched, or else the first legal move the root may play.
Move FallbackMove(const SearchWorker* w, Position* pos) {
  if (w->pvLength[0] > 0) return w->pv[0][0];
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
  SearchWorker* w = MainWorker();
  w->nodes = w->qnodes = 0;
  w->shared.store(0, std::memory_order_relaxed);
  sc.startTime = GetMilliseconds();
}

void SaveBestLine() {
  SearchControl& sc = searchControl;
  const SearchWorker* w = MainWorker();
  int n = w->pvLength[0];
  if (n > MAX_PLY) n = MAX_PLY;
  for (int i = 0; i < n; i++) sc.bestLine[i] = w->pv[0][i];
  sc.bestLineLength = n;
}

Move RunSearch(Position* pos, int mode, IterationReport report) {
  // The style is read once: a change during the search holds from the next one.
  const SearchStyle* style = &STYLES[searchStyle];
  StartSearch(mode);
  SearchWorker* w = MainWorker();
  CopyPosition(&w->root, pos);
  w->selDepth = 0;
  style->start(w);
  if (mode != MODE_EPD) EchoPosition(&w->root);
  StartHelpers(style, mode == MODE_BENCH ? 1 : SearchThreads());
  Move best = Iterate(w, style, mode == MODE_THINK, report);
  StopHelpers();
  if (best == 0 && searchControl.stop != STOP_ABORT) best = FallbackMove(w, &w->root);
  return best;
}

// The reply the search expects to best: the second move of the line that
// chose it, or the table's move after best when the line ends there; 0 when
// there is none legal.
Move ExpectedReply(Position* pos, Move best) {
  const SearchControl& sc = searchControl;
  if (sc.bestLineLength < 1 || sc.bestLine[0] != best) return 0;
  const Move last = pos->last_move;
  Move found = 0;
  if (MakeMove(pos, best)) {
    HashData d;
    const Move reply = sc.bestLineLength >= 2 ? sc.bestLine[1] : ReadHash(pos, &d) ? d.move : 0;
    GenerateAll(pos, 0);
    const MoveList& list = moveLists[0];
    for (int i = 0; i < list.moveCount && !found; i++)
      if (list.entries[i].move == reply && MakeMove(pos, reply)) {
        UnmakeMove(pos);
        found = reply;
      }
    UnmakeMove(pos);
  }
  pos->last_move = last;
  return found;
}

void Think(Position* pos) {
  SearchControl& sc = searchControl;
  // Mated or stalemated: nothing to search.
  bool noMove = !HasLegalMove(pos, 0);
  Move best = 0;
  if (noMove) {
    StartSearch(MODE_THINK);
  } else {
    // The interface's lag comes off the budget; the budget itself stays for
    // the next move.
    const int32_t budget = sc.timeLimit;
    if (budget < INFINITE_TIME) {
      const int32_t lagged = budget - sc.moveOverhead;
      sc.timeLimit = lagged < 1 ? 1 : lagged;
    }
    best = RunSearch(pos, MODE_THINK);
    sc.timeLimit = budget;
  }
  // "go infinite" answers only when asked, also after ending by itself.
  if (sc.stop != STOP_ABORT && sc.waitForStop && searchHooks.wait) searchHooks.wait();
  if (sc.stop == STOP_ABORT) return;
  if (best == 0) {
    // A UCI interface waits for an answer even without a move.
    if (noMove)
      AnnounceNoMove(pos);
    else if (uciMode)
      Out("\nbestmove 0000\n");
    return;
  }
  char text[MOVE_BUFFER];
  MoveToCoord(best, text);
  if (uciMode) {
    const Move reply = ExpectedReply(pos, best);
    char replyText[MOVE_BUFFER];
    if (reply)
      OutF("\nbestmove %s ponder %s\n", text, MoveToCoord(reply, replyText));
    else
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
    if (HasLegalMove(pos, 0)) {
      RunSearch(pos, MODE_ANALYZE);
    } else {
      // Mate or stalemate on the board: shown, not searched.
      StartSearch(MODE_ANALYZE);
      EchoPosition(pos);
    }
    if (sc.stop == STOP_NONE && searchHooks.wait) searchHooks.wait();
    if (sc.stop != STOP_RESTART) return;
  }
}
