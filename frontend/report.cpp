/*
 * Turns search results into text for whichever output form is active, chosen at each call from
 * uciMode and xboardMode. The multi-part search lines are built piece by piece in a fixed buffer
 * through Append and go out in one call, while short messages are printed directly. Iterations
 * branch to a UCI printer, which ranks the root lines, or a console printer, which replays the
 * best line on a copy of the root to write SAN. Nothing here changes the search or the position it
 * is given.
 */
#include "frontend/report.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "board/position.h"
#include "eval/classic/pawns.h"
#include "movegen/listed.h"
#include "movegen/san.h"
#include "search/options.h"
#include "search/report.h"
#include "search/score.h"
#include "search/shared.h"
#include "search/style.h"
#include "search/tt.h"
#include "search/worker.h"
#include "shell/mode.h"
#include "shell/output.h"

namespace {

// One report line is assembled and written whole.
const int REPORT_BUFFER = 4096;
// length counts the characters before the terminator and stays at most REPORT_BUFFER - 1, so text
// + length is a valid place to write on.
struct ReportLine {
  char text[REPORT_BUFFER];
  int length;
};

void Append(ReportLine* line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(ReportLine* line, const char* format, ...) {
  int room = REPORT_BUFFER - line->length;
  if (room <= 1) return;
  va_list args;
  va_start(args, format);
  int n = vsnprintf(line->text + line->length, room, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, so a cut piece counts only as the
  // room - 1 characters stored. With 10 bytes left and a 25-character piece, length grows by 9;
  // room is then 1 and later calls add nothing.
  if (n > 0) line->length += n < room ? n : room - 1;
}

const char* MarkOf(int fail) {
  return fail == ITERATION_FAIL_HIGH ? "!" : fail == ITERATION_FAIL_LOW ? "?" : "";
}

void PrintConsoleLine(const IterationInfo* info) {
  const int score = info->score;
  const BestLine& best = *info->best;
  ReportLine line = {"", 0};
  Append(&line, " %2d", info->depth);
  Append(&line, " %9d ", xboardMode ? XboardScore(score) : score);
  // Elapsed milliseconds become centiseconds here; the UCI lines keep milliseconds.
  Append(&line, " %7d ", info->elapsed / 10);
  Append(&line, " %12" PRId64 " ", info->nodes);
  Append(&line, "   ");
  if (best.length > 0) {
    Position played;
    Position* copy = &played;
    CopyPosition(copy, info->root);
    // Full-move number of the root: ply 5, with Black to move, gives 3, so the line opens "3. ...
    // " and White's next move is numbered 4.
    int n = copy->ply / 2 + 1;
    for (int i = 0; i < best.length && i < MAX_PLY; i++) {
      Move m = best.moves[i];
      // The line is checked against the position reached, and printing stops at the first move
      // that does not fit it.
      if (!IsListedMove(copy, m)) break;
      if (i == 0 && copy->side == BLACK)
        Append(&line, "%d. ... ", n++);
      else if (copy->side == WHITE)
        Append(&line, "%d. ", n++);
      char san[MOVE_BUFFER];
      // SAN depends on the position before the move, so the text is made before MakeMove.
      Append(&line, "%s", MoveToSan(copy, m, san));
      if (!MakeMove(copy, m)) break;
      if (InCheck(copy)) {
        // The check that ends the line the score announces.
        if (MatePlies(score) == i + 1) {
          Append(&line, "#");
          Append(&line, "%s", score > 0 ? " {+" : " {-");
          // i counts plies from 0, so a mate delivered at i = 2, the third ply, reads "Mate in 2".
          Append(&line, "Mate in %d}", i / 2 + 1);
        } else {
          Append(&line, "+");
        }
      }
      if (i == 0) Append(&line, "%s", MarkOf(info->fail));
      Append(&line, " ");
    }
  }
  Append(&line, "\n");
  Out(line.text);
}

// A score as UCI gives it.
void AppendUciScore(ReportLine* line, int s) {
  // MateMoves carries the sign of the score; the losing branch negates it because its format
  // already writes the minus.
  if (s > MATE_BOUND)
    Append(line, " mate %d", MateMoves(s));
  else if (s < -MATE_BOUND)
    Append(line, " mate -%d", -MateMoves(s));
  else
    Append(line, " cp %d", s);
}

void PrintUciLines(const IterationInfo* info) {
  const RootLine* rootLines = info->rootLines;
  bool printed[ROOT_LINES + 1] = {};
  int lines = ClampMultiPV(searchOptions.multiPV);
  for (int k = 1; k <= lines; k++) {
    int pick = 0;
    for (int i = 1; i <= ROOT_LINES && rootLines[i].length > 0; i++) {
      if (printed[i]) continue;
      if (pick == 0 || rootLines[i].score > rootLines[pick].score) pick = i;
    }
    // Fewer lines may exist than were asked for.
    if (pick == 0) break;
    const RootLine& rl = rootLines[pick];
    printed[pick] = true;
    ReportLine line = {"", 0};
    Append(&line, "info multipv %d ", k);
    Append(&line, "depth %d ", info->depth);
    Append(&line, "score");
    AppendUciScore(&line, rl.score);
    Append(&line, " nodes %" PRId64, info->nodes);
    Append(&line, " time %d", info->elapsed);
    Append(&line, " pv ");
    for (int j = 0; j < rl.length && j < MAX_PLY + 2; j++) {
      char text[MOVE_BUFFER];
      Append(&line, "%s ", MoveToCoord(rl.line[j], text));
    }
    Append(&line, "\n");
    Out(line.text);
  }
  // The summary adds the deepest ply reached and the table's use.
  const int32_t elapsed = info->elapsed;
  const int64_t n = info->nodes;
  const int selDepth = info->selDepth > info->depth ? info->selDepth : info->depth;
  if (elapsed > 0)
    OutF("info time %d nodes %" PRId64 " nps %" PRId64 " seldepth %d hashfull %d\n", elapsed, n,
         n / elapsed * 1000, selDepth, HashFullPermille());
}

void PrintTableSize(const char* name, int32_t entries, int cost) {
  OutF("%s hash: %8ld nodes = ", name, (long)entries);
  // The product is taken in double, so a large table cannot overflow int; 65536 entries of 16
  // bytes show as 1.00 MB.
  OutF("%.2lf MB\n", (double)entries * cost / 1048576.0);
}

}  // namespace

int XboardScore(int score) {
  if (score > MATE_BOUND) return 100000 + MateMoves(score);
  // MateMoves is negative here: being mated in 3 gives -100000 + -3 = -100003.
  if (score < -MATE_BOUND) return -100000 + MateMoves(score);
  return score;
}

void ReportStart(const Position* root) {
  if (uciMode) return;
  char fen[FEN_BUFFER];
  Out("\n");
  Out(GetFen(root, fen));
  Out("\n\n");
}

void ReportRootMove(Move m, int number, int32_t elapsed) {
  if (!uciMode || elapsed <= 1000) return;
  char text[MOVE_BUFFER];
  OutF("info currmove %s currmovenumber %d\n", MoveToCoord(m, text), number);
}

bool ReportIteration(const IterationInfo* info) {
  if (uciMode)
    PrintUciLines(info);
  else
    PrintConsoleLine(info);
  return false;
}

void ReportStopped(const IterationInfo* info) {
  if (!uciMode) {
    PrintConsoleLine(info);
    return;
  }
  const BestLine& best = *info->best;
  const int selDepth = info->selDepth > info->depth ? info->selDepth : info->depth;
  ReportLine line = {"", 0};
  Append(&line, "info depth %d seldepth %d multipv 1 score", info->depth, selDepth);
  AppendUciScore(&line, info->score);
  Append(&line, " nodes %" PRId64, info->nodes);
  // No rate is given at zero elapsed time, which would divide by zero.
  if (info->elapsed > 0) Append(&line, " nps %" PRId64, info->nodes * 1000 / info->elapsed);
  Append(&line, " hashfull %d time %d pv", HashFullPermille(), info->elapsed);
  for (int i = 0; i < best.length && i < MAX_PLY; i++) {
    char text[MOVE_BUFFER];
    Append(&line, " %s", MoveToCoord(best.moves[i], text));
  }
  Append(&line, "\n");
  Out(line.text);
}

void AnnounceMove(Move best, Move reply) {
  char text[MOVE_BUFFER];
  MoveToCoord(best, text);
  if (uciMode) {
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
}

// The caller must already know that no legal move exists; only the check test then separates mate
// from stalemate, and the side to move is the one mated.
void AnnounceNoMove(const Position* pos) {
  if (uciMode) {
    AnnounceNullMove();
    return;
  }
  if (!InCheck(pos))
    Out("1/2-1/2 {Stalemate}\n");
  else if (pos->side == WHITE)
    Out("0-1 {Black mates}\n");
  else
    Out("1-0 {White mates}\n");
}

void AnnounceNullMove() { Out("\nbestmove 0000\n"); }

void ReportHashSizes() {
  if (uciMode) return;
  PrintTableSize("main", hashEntries, sizeof(HashEntry));
  PrintTableSize("pawn", pawnCache.entries, PAWN_ENTRY_BYTES);
}

void ReportHashRefused(int32_t megabytes, bool infoString) {
  OutF("%shash: not enough memory for %d MB, using %d MB\n", infoString ? "info string " : "",
       (int)megabytes, (int)HashMegabytes());
}
