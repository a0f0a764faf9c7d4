// The EPD test runner: the "epdtest" command's search loop and scoring.
#include <cstring>
#include "tools/epd.h"
#include "shell/textfile.h"
#include "board/legality.h"
#include "board/position.h"
#include "movegen/san.h"
#include "shell/utils.h"
#include "search/search.h"

// Whole lines are read, so the buffer is static rather than on the stack.
static char epdLine[LINE_BUFFER];

bool IsExpectedMove(const Position* pos, Move m, const char* line) {
  char text[MOVE_BUFFER];
  // A plain substring test over the whole line: suites write the move in
  // either notation, with or without check marks and move numbers.
  bool found = strstr(line, MoveToSan(pos, m, text)) != NULL ||
               strstr(line, MoveToCoord(m, text)) != NULL;
  if (strstr(line, "am") != NULL && strstr(line, "bm") == NULL) found = !found;
  return found;
}

int TestEpdPosition(Position* pos, const char* line, int streak,
                    int* total, int* solved, double* t) {
  SearchControl& sc = searchControl;
  StartSearch(MODE_EPD);
  Position* copy = NewPosition();
  CopyPosition(copy, pos);
  ClearSearchTables();

  // An unsolved position is charged the whole budget.
  *t = sc.timeLimit / 1000.0;
  sc.iterDepth = 1;
  int alpha = -50000, beta = 50000;
  int count = 0, maxDepth = 0;
  for (;;) {
    int depth = sc.iterDepth;
    int score = SearchRoot(copy, alpha, beta, depth * 16);
    if (sc.stop != STOP_NONE) break;
    if (score > alpha) SaveBestLine();
    bool right = sc.bestLineLength > 0 && IsExpectedMove(copy, sc.bestLine[0], line);

    // A failed iteration repeats its depth with the full window, so it never
    // earns a credit of its own.
    const char* mark = "";
    if (score <= alpha || score >= beta) {
      mark = score <= alpha ? "?" : "!";
      sc.iterDepth--;
      alpha = -50000;
      beta = 50000;
    } else {
      alpha = score - 50;
      beta = score + 50;
    }

    if (right) {
      bool credited = sc.iterDepth > maxDepth;
      if (credited) {
        maxDepth = sc.iterDepth;
        count++;
      }
      SetTextColor(1);
      Out(" yes ");
      SetTextColor(0);
      // The solving time is when the move was first credited in this run of
      // right answers.
      if (credited && count == 1) *t = (GetMilliseconds() - sc.startTime) / 1000.0;
    } else {
      Out("  no ");
      *t = sc.timeLimit / 1000.0;
      count = 0;
    }

    if (count >= streak) SetTextColor(1);
    PrintPV(copy, depth, score, mark);
    if (count >= streak) {
      SetTextColor(0);
      break;
    }
    if (++sc.iterDepth >= MAX_PLY) break;
  }
  FreePosition(copy);
  (*total)++;
  if (count > 0) (*solved)++;
  return 1;
}

void RunEpdTest(Position* game, FILE* file, int streak, double seconds) {
  Position* saved = NewPosition();
  CopyPosition(saved, game);
  searchControl.timeLimit = EpdTimeLimit(seconds);
  // A count below one would stop every position after its first iteration
  // whatever it found.
  if (streak < 1) streak = 1;

  int total = 0, solved = 0;
  double sumSq = 0.0;
  // Lines the searches do not handle wait for the command loop.
  BeginKeeping();
  for (;;) {
    int status = ReadTextLine(file, epdLine);
    if (status == TEXT_LINE_END) break;
    if (status == TEXT_LINE_ERROR) {
      Out("Unable to read file\n");
      break;
    }
    if (status == TEXT_LINE_TOO_LONG) {
      OutF("Line longer than %d characters: test ended\n", MAX_LINE);
      break;
    }
    // Blank lines separate groups in many suites; they hold no position.
    if (IsBlankEpdLine(epdLine)) continue;

    int ok = SetFen(game, epdLine);
    Out(epdLine);
    Out("\n");
    if (!ok) break;
    if (!IsPlayablePosition(game)) {
      Out("Illegal position, line skipped\n");
      continue;
    }
    double t = 0.0;
    TestEpdPosition(game, epdLine, streak, &total, &solved, &t);
    sumSq += t * t;
    OutF("\nScore: %d / ", solved);
    OutF("%d\n", total);
    OutF("<Sq. time> = %lf\n\n", sumSq / total);
    if (searchControl.stop == STOP_ABORT) break;
  }
  EndKeeping();
  CopyPosition(game, saved);
  FreePosition(saved);
}
