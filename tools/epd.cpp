// The EPD test runner: the "epdtest" command's search loop and scoring.
#include <cstring>
#include "tools/epd.h"
#include "shell/textfile.h"
#include "board/legality.h"
#include "board/position.h"
#include "movegen/san.h"
#include "search/search.h"
#include "search/style.h"
#include "shell/utils.h"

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

namespace {

// The position under test, as the iteration report judges it.
struct EpdJudge {
  const char* line;
  int streak;    // credited depths in a row that end the position
  int count;     // successive credited depths with the right move
  int maxDepth;  // the highest depth credited so far
  double t;      // solving time in seconds
  int32_t budget;
  const SearchEvents* report;  // where the iteration goes after the verdict
};
// Marks each iteration " yes " or "  no " before its report, and ends the
// position once the expected move has been credited at enough depths. A
// failed iteration repeats its depth, so it never earns a credit of its own:
// it counts as the depth below.
bool JudgeIteration(const IterationInfo* info) {
  EpdJudge& j = *(EpdJudge*)info->context;
  const BestLine& best = *info->best;
  const int finished = info->fail != ITERATION_EXACT ? info->depth - 1 : info->depth;
  bool right = best.length > 0 && IsExpectedMove(info->root, best.moves[0], j.line);
  if (right) {
    bool credited = finished > j.maxDepth;
    if (credited) {
      j.maxDepth = finished;
      j.count++;
    }
    SetTextColor(1);
    Out(" yes ");
    SetTextColor(0);
    // The solving time is when the move was first credited in this run of
    // right answers.
    if (credited && j.count == 1) j.t = info->elapsed / 1000.0;
  } else {
    Out("  no ");
    j.t = j.budget / 1000.0;
    j.count = 0;
  }
  bool done = j.count >= j.streak;
  if (done) SetTextColor(1);
  if (j.report && j.report->iteration) {
    IterationInfo reported = *info;
    reported.context = j.report->context;
    j.report->iteration(&reported);
  }
  if (done) SetTextColor(0);
  return done;
}

}  // namespace

int TestEpdPosition(Position* pos, const char* line, int streak, int32_t budget,
                    const SearchEvents* events, int* total, int* solved, double* t) {
  // An unsolved position is charged the whole budget.
  EpdJudge judge = {line, streak, 0, 0, budget / 1000.0, budget, events};
  // No echo of the position: the runner has shown its line.
  const SearchEvents judged = {&judge, nullptr, events ? events->rootMove : nullptr,
                               JudgeIteration, nullptr, events ? events->poll : nullptr};
  const SearchLimits limits = LimitsFor(MODE_EPD, budget);
  RunSearch(pos, &limits, &judged);
  *t = judge.t;
  (*total)++;
  if (judge.count > 0) (*solved)++;
  return 1;
}

void RunEpdSuite(Position* game, FILE* file, int streak, int32_t budget, const SearchEvents* events) {
  Position* saved = NewPosition();
  CopyPosition(saved, game);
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
    if (!IsPlayablePosition(game, epdLine)) {
      Out("Illegal position, line skipped\n");
      continue;
    }
    double t = 0.0;
    TestEpdPosition(game, epdLine, streak, budget, events, &total, &solved, &t);
    sumSq += t * t;
    OutF("\nScore: %d / ", solved);
    OutF("%d\n", total);
    OutF("<Sq. time> = %lf\n\n", sumSq / total);
    if (searchShared.stop == STOP_ABORT) break;
  }
  EndKeeping();
  CopyPosition(game, saved);
  FreePosition(saved);
}
