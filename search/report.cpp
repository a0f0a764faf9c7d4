/*
 * Prints the progress of a search: for UCI an info line per wanted root line and a summary,
 * otherwise one console line with its moves in SAN. Both set reportLength to 0, build their text
 * with Append and hand the whole line to Out. The buffer, its length and the scratch position are
 * shared without a lock, so just one thread at a time may print.
 */
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "board/position.h"
#include "shell/mode.h"
#include "movegen/listed.h"
#include "movegen/san.h"
#include "search/pool.h"
#include "search/root.h"
#include "search/score.h"
#include "search/search.h"
#include "search/worker.h"
#include "shell/output.h"

namespace {

// One report line is assembled here and written whole.
const int REPORT_BUFFER = 4096;
char reportLine[REPORT_BUFFER];
int reportLength;
Position reportCopy;

void Append(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Append(const char* format, ...) {
  int room = REPORT_BUFFER - reportLength;
  if (room <= 1) return;
  va_list args;
  va_start(args, format);
  int n = vsnprintf(reportLine + reportLength, room, format, args);
  va_end(args);
  // vsnprintf returns the length it wanted, not what it wrote: with room 10 and a text of 25, 9
  // characters went in and the length grows by 9.
  if (n > 0) reportLength += n < room ? n : room - 1;
}

}  // namespace

// xboard reads a mate in N moves as 100000 + N, being mated as -100000 - N.
int XboardScore(int score) {
  // Scores count plies, xboard counts moves: MATE - 3 gives 3 / 2 + 1 = 2, so 100002; -MATE + 2
  // gives -100001.
  if (score > MATE_BOUND) return 100000 + (MATE - score) / 2 + 1;
  if (score < -MATE_BOUND) return -100000 - (score + MATE) / 2;
  return score;
}

namespace {

void PrintConsoleLine(const Position* pos, int depth, int score, const char* mark) {
  const SearchControl& sc = searchControl;
  reportLength = 0;
  Append(" %2d", depth);
  Append(" %9d ", xboardMode ? XboardScore(score) : score);
  Append(" %7d ", ElapsedMs() / 10);
  Append(" %12" PRId64 " ", sc.nodes + sc.qnodes);
  Append("   ");
  if (sc.bestLineLength > 0) {
    // The line is played out on a copy, as SAN needs the position before each move and the check
    // sign the one after it.
    CopyPosition(&reportCopy, pos);
    Position* copy = &reportCopy;
    int n = copy->ply / 2 + 1;
    for (int i = 0; i < sc.bestLineLength && i < MAX_PLY; i++) {
      Move m = sc.bestLine[i];
      // The line ends at the first move that does not fit the position.
      if (!IsListedMove(copy, m)) break;
      if (i == 0 && copy->side == BLACK)
        Append("%d. ... ", n++);
      else if (copy->side == WHITE)
        Append("%d. ", n++);
      char san[MOVE_BUFFER];
      Append("%s", MoveToSan(copy, m, san));
      if (!MakeMove(copy, m)) break;
      if (IsAttacked(copy, copy->king[copy->side], copy->opp)) {
        // True for the move that ends the game: at MATE - 3 it is the third, i = 2, shown as mate
        // in 2.
        if (score + i == MATE - 1 || score - i == -(MATE - 1)) {
          Append("#");
          Append(score > 0 ? " {+" : " {-");
          Append("Mate in %d}", i / 2 + 1);
        } else {
          Append("+");
        }
      }
      if (i == 0) Append("%s", mark);
      Append(" ");
    }
  }
  Append("\n");
  Out(reportLine);
}

void PrintUciLines(int depth) {
  const SearchControl& sc = searchControl;
  int32_t elapsed = ElapsedMs();
  int64_t n = sc.nodes + sc.qnodes;
  RootLine* rootLines = MainWorker()->rootLines;
  for (int i = 1; i <= ROOT_LINES; i++) rootLines[i].printed = 0;
  int lines = ClampMultiPV(sc.multiPV);
  for (int k = 1; k <= lines; k++) {
    int pick = 0;
    // Each pass picks the best line not yet printed; on equal scores the earlier one stays ahead.
    // Entries are filled from 1 up, so an empty one ends the scan.
    for (int i = 1; i <= ROOT_LINES && rootLines[i].length > 0; i++) {
      if (rootLines[i].printed) continue;
      if (pick == 0 || rootLines[i].score > rootLines[pick].score) pick = i;
    }
    if (pick == 0) break;
    RootLine& rl = rootLines[pick];
    rl.printed = 1;
    reportLength = 0;
    Append("info multipv %d ", k);
    Append("depth %d ", depth);
    Append("score");
    int s = rl.score;
    if (s > MATE_BOUND)
      Append(" mate %d", (MATE - s) / 2 + 1);
    else if (s < -MATE_BOUND)
      Append(" mate -%d", (s + MATE) / 2);
    else
      Append(" cp %d", s);
    Append(" nodes %" PRId64, n);
    Append(" time %d", elapsed);
    Append(" pv ");
    for (int j = 0; j < rl.length && j < MAX_PLY + 2; j++) {
      char text[MOVE_BUFFER];
      Append("%s ", MoveToCoord(rl.line[j], text));
    }
    Append("\n");
    Out(reportLine);
  }
  // The summary adds the deepest ply reached and the table's use.
  const int selDepth = MainWorker()->selDepth;
  // Elapsed time is the divisor, so no summary appears within the first millisecond.
  if (elapsed > 0)
    OutF("info time %d nodes %" PRId64 " nps %" PRId64 " seldepth %d hashfull %d\n", elapsed, n,
         n / elapsed * 1000, selDepth > depth ? selDepth : depth, HashFullPermille());
}

}  // namespace

void PrintPV(const Position* pos, int depth, int score, const char* mark) {
  if (uciMode)
    PrintUciLines(depth);
  else
    PrintConsoleLine(pos, depth, score, mark);
}
