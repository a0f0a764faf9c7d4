// The command loop and its table: a line is a typed coordinate move or the
// first command whose keyword its first word abbreviates.
#include "frontend/command.h"

#include "board/position.h"
#include "frontend/display.h"
#include "frontend/edits.h"
#include "frontend/files.h"
#include "frontend/help.h"
#include "frontend/history.h"
#include "frontend/moves.h"
#include "frontend/options.h"
#include "frontend/play.h"
#include "frontend/state.h"
#include "frontend/think.h"
#include "frontend/uci.h"
#include "frontend/xboard.h"
#include "movegen/perft.h"
#include "search/limits.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/style.h"
#include "shell/match.h"
#include "shell/utils.h"
#include "shell/words.h"
#include "tools/bench.h"

static bool quitRequested = false;

static void RunNothing(const char*) {}

// Both tables anew at N megabytes in all, as "-hash N" (xboard's "memory").
static void RunMemory(const char* line) {
  const char* word = WordAt(line, 1);
  int32_t megabytes;
  if (!word || !ReadInt(word, &megabytes)) return;
  ResizeHashQuietly(megabytes);
}

static void RunQuit(const char*) { quitRequested = true; }

static void RunAnalyze(const char*) { Analyze(gamePosition); }

static void RunBenchCommand(const char* line) {
  int depth = BENCH_DEFAULT_DEPTH;
  const char* word = WordAt(line, 1);
  if (word) depth = BenchDepthFrom(word, WordLength(word));
  if (depth == 0 || WordAt(line, 2)) {
    OutF("usage: bench [depth]  (depth: a number from 1 to %d, default %d)\n", BENCH_MAX_DEPTH,
         BENCH_DEFAULT_DEPTH);
    return;
  }
  RunBench(depth, &ENGINE_EVENTS);
}

static void RunAttacks(const char*) { PrintAttacks(gamePosition); }

static void RunBoard(const char*) { PrintBoard(gamePosition); }

// The evaluation of the style in force and, where the style tells, the
// scores of its evaluations (the one in use first) and the rule of an
// ending that changed it.
static void RunEval(const char*) {
  const SearchStyle& style = STYLES[searchOptions.style];
  if (!style.explain) {
    OutF("eval = %d\n", style.evaluate(MainWorker(), gamePosition));
    return;
  }
  EvalExplained e;
  style.explain(MainWorker(), gamePosition, &e);
  for (int i = 0; i < e.parts; i++) {
    const EvalPart& p = e.part[i];
    if (p.note[0])
      OutF("%s = %d (%s)\n", p.name, p.score, p.note);
    else
      OutF("%s = %d\n", p.name, p.score);
  }
  if (e.ruleName) OutF("endgame = %s: %d -> %d\n", e.ruleName, e.part[0].score, e.score);
  OutF("eval = %d\n", e.score);
}

static void RunFen(const char*) {
  char fen[FEN_BUFFER];
  OutF("%s\n", GetFen(gamePosition, fen));
}

static void RunIsready(const char*) { Out("readyok\n"); }

static void RunList(const char*) { PrintLegalMoves(gamePosition); }

static void RunMirror(const char*) { MirrorPosition(gamePosition); }

static void RunPerft(const char* line) {
  int32_t depth = 1;
  const char* word = WordAt(line, 1);
  if (word) ReadInt(word, &depth);
  if (depth < 1) depth = 1;
  // One move list per remaining depth bounds how deep a tree can be walked.
  if (depth > MAX_PERFT_DEPTH) depth = MAX_PERFT_DEPTH;
  Perft(gamePosition, depth);
}

static void RunRep(const char*) { OutF("total = %d\n", GameRepetitionCount(gamePosition)); }

// Two fixed sets, a diamond and its top-to-bottom mirror image, to check
// the bit order of the board against the picture.
static void RunTest(const char*) {
  PrintBitboard(0x00183C7E3C000000ULL);
  PrintBitboard(0x0000003C7E3C1800ULL);
}

// The order decides between abbreviations ("a" is attacks, "an" analyze).
static const CommandRow COMMANDS[] = {
    {"?", 1, RunNothing},
    {"accepted", 8, RunNothing},
    {"analyze", 2, RunAnalyze},
    {"attacks", 1, RunAttacks},
    {"bench", 5, RunBenchCommand},
    {"board", 1, RunBoard},
    {"computer", 4, RunNothing},
    {"cores", 5, RunCores},
    {"easy", 4, RunEasy},
    {"epdtest", 3, RunEpdtest},
    {"eval", 1, RunEval},
    {"fen", 3, RunFen},
    FORCE_ROW,
    {"go", 2, RunGo},
    {"hard", 4, RunHard},
    {"help", 4, RunHelp},
    {"isready", 7, RunIsready},
    {"list", 1, RunList},
    {"level", 5, RunLevel},
    {"load", 2, RunLoad},
    {"memory", 6, RunMemory},
    {"mirror", 2, RunMirror},
    {"mt", 2, RunMirrorTest},
    {"name", 4, RunNothing},
    NEW_ROW,
    {"option", 6, RunOption},
    {"perft", 2, RunPerft},
    {"ping", 4, RunPing},
    {"position", 8, RunPosition},
    {"post", 4, RunNothing},
    {"protover", 8, RunNothing},
    {"quit", 1, RunQuit},
    {"random", 6, RunNothing},
    REMOVE_ROW,
    {"rep", 3, RunRep},
    RESULT_ROW,
    SETBOARD_ROW,
    {"setoption", 8, RunSetoption},
    {"st", 2, RunSt},
    {"style", 5, RunStyle},
    {"test", 1, RunTest},
    {"time", 2, RunTime},
    {"uci", 3, RunUci},
    {"ucinewgame", 10, RunUciNewGame},
    UNDO_ROW,
    {"variant", 7, RunVariant},
    {"xboard", 6, RunXboard},
};

// Lines an xboard interface sends as a matter of routine that need no
// action; only in xboard mode, the console keeps answering them as unknown.
static const CommandRow XBOARD_ROUTINE[] = {
    {"otim", 4, RunNothing},     {"ics", 3, RunNothing},    {"rejected", 8, RunNothing},
    {"rating", 6, RunNothing},   {".", 1, RunNothing},
};

// UCI lines that need no action when no search runs: a "stop" or a
// "ponderhit" that crossed the end of a search. Only in UCI mode; the
// console keeps answering them as unknown.
static const CommandRow UCI_ROUTINE[] = {
    {"stop", 4, RunNothing},
    {"ponderhit", 9, RunNothing},
};

const CommandRow* FindCommand(const char* line) {
  const CommandRow* row = FindRow(COMMANDS, line);
  if (!row && xboardMode) row = FindRow(XBOARD_ROUTINE, line);
  if (!row && uciMode) row = FindRow(UCI_ROUTINE, line);
  return row;
}

// The console prompt: whose move it is and the move number. Interfaces get none.
static void PrintPrompt() {
  if (xboardMode || uciMode) return;
  Out(gamePosition->side == WHITE ? "White(" : "Black(");
  OutF("%d): ", gamePosition->ply / 2 + 1);
}

void CommandLoop() {
  static char line[LINE_BUFFER];
  quitRequested = false;
  while (!quitRequested) {
    RunDeferredOptions();
    PrintPrompt();
    // The end of input ends the engine as "quit" does.
    if (!ReadLine(line)) break;
    if (MoveFromCoord(gamePosition, line) != 0) {
      if (!EnterMove(line)) {
        RefuseMove(line);
        continue;
      }
      if (!forceMode) {
        SearchLimits limits = LimitsFor(MODE_THINK, 0);
        PlayEngineMove(&limits);
      }
      continue;
    }
    const CommandRow* row = FindCommand(line);
    if (row)
      row->run(line);
    else if (xboardMode && LooksLikeMove(line))
      // A move from an empty square is still a move to xboard.
      RefuseMove(line);
    else
      OutF("Unknown command: %s\n", line);
  }
}
