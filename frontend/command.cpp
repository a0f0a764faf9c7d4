// The command loop and its table: a line is a typed coordinate move or the
// first command whose keyword its first word abbreviates.
#include "frontend/command.h"

#include <cstring>

#include "board/position.h"
#include "eval/eval.h"
#include "eval/modern/endgame.h"
#include "frontend/commands.h"
#include "frontend/display.h"
#include "frontend/help.h"
#include "frontend/history.h"
#include "frontend/options.h"
#include "frontend/ponder.h"
#include "shell/match.h"
#include "frontend/state.h"
#include "shell/words.h"
#include "movegen/listed.h"
#include "movegen/perft.h"
#include "search/modern/evaluate.h"
#include "search/search.h"
#include "search/style.h"
#include "search/thread.h"
#include "search/threads.h"
#include "shell/utils.h"
#include "tools/bench.h"

static bool quitRequested = false;

bool EnterMove(const char* text) {
  Move m = MoveFromCoord(gamePosition, text);
  if (m == 0) return false;
  // A move read during an analysis must leave the root's list alone, which
  // the listed-move check does.
  if (!IsListedMove(gamePosition, m) || !MakeMove(gamePosition, m)) return false;
  TrimHistory(gamePosition);
  return true;
}

void RefuseMove(const char* text) {
  if (xboardMode)
    OutF("Illegal move: %s\n", text);
  else
    Out("Incorrect move\n");
}

void PlayEngineMove() {
  BudgetFromXboardClock();
  Think(gamePosition);
  TrimHistory(gamePosition);
  FlushPongs();
  PonderOnExpectedReply();
}

static void RunNothing(const char*) {}

// xboard's pondering switch; the console takes it too.
static void RunHard(const char*) { ponderOn = true; }
static void RunEasy(const char*) { ponderOn = false; }

// Both tables anew at N megabytes in all, as "-hash N" (xboard's "memory").
static void RunMemory(const char* line) {
  const char* word = WordAt(line, 1);
  int32_t megabytes;
  if (!word || !ReadInt(word, &megabytes)) return;
  ResizeHashQuietly(megabytes);
}

// xboard's "cores N": threads for the next searches.
static void RunCores(const char* line) {
  const char* word = WordAt(line, 1);
  int32_t n;
  if (!word || !ReadInt(word, &n)) return;
  SetSearchThreads(n);
}

static void RunQuit(const char*) { quitRequested = true; }

static void RunAnalyze(const char*) { Analyze(gamePosition); }

static void RunAttacks(const char*) { PrintAttacks(gamePosition); }

static void RunBoard(const char*) { PrintBoard(gamePosition); }

// The evaluation of the style in force; in the modern style, the endgame
// rule that changed it, if one did.
static void RunEval(const char*) {
  if (searchStyle != STYLE_MODERN) {
    OutF("eval = %d\n", Evaluate(gamePosition, -50000, 50000));
    return;
  }
  const int base = ModernBaseEvaluate(MainSearchThread()->modern, gamePosition);
  const EndgameVerdict v = JudgeEndgame(gamePosition, base);
  if (v.rule != ENDGAME_NONE) OutF("endgame = %s: %d -> %d\n", ENDGAME_RULE_NAME[v.rule], base, v.score);
  OutF("eval = %d\n", v.score);
}

static void RunFen(const char*) {
  char fen[FEN_BUFFER];
  OutF("%s\n", GetFen(gamePosition, fen));
}

static void RunForce(const char*) { forceMode = true; }

static void RunIsready(const char*) { Out("readyok\n"); }

static void RunList(const char*) { PrintLegalMoves(gamePosition); }

static void RunMirror(const char*) { MirrorPosition(gamePosition); }

// "new" and "result": a fresh game from the start position.
static void RunNew(const char*) {
  forceMode = false;
  // xboard names the variant of each game after "new".
  if (xboardMode) chess960Mode = false;
  SetStartPosition(gamePosition);
}

static void RunPerft(const char* line) {
  int32_t depth = 1;
  const char* word = WordAt(line, 1);
  if (word) ReadInt(word, &depth);
  if (depth < 1) depth = 1;
  // One move list per remaining depth bounds how deep a tree can be walked.
  if (depth > MAX_PERFT_DEPTH) depth = MAX_PERFT_DEPTH;
  Perft(gamePosition, depth);
}

static void RunRemove(const char*) {
  TakeBackGameMove(gamePosition);
  TakeBackGameMove(gamePosition);
}

static void RunRep(const char*) { OutF("total = %d\n", GameRepetitionCount(gamePosition)); }

// Two fixed sets, a diamond and its top-to-bottom mirror image, to check
// the bit order of the board against the picture.
static void RunTest(const char*) {
  PrintBitboard(0x00183C7E3C000000ULL);
  PrintBitboard(0x0000003C7E3C1800ULL);
}

static void RunUndo(const char*) { TakeBackGameMove(gamePosition); }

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
    {"force", 5, RunForce},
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
    {"new", 3, RunNew},
    {"option", 6, RunOption},
    {"perft", 2, RunPerft},
    {"ping", 4, RunPing},
    {"position", 8, RunPosition},
    {"post", 4, RunNothing},
    {"protover", 8, RunNothing},
    {"quit", 1, RunQuit},
    {"random", 6, RunNothing},
    {"remove", 3, RunRemove},
    {"rep", 3, RunRep},
    {"result", 6, RunNew},
    {"setboard", 8, RunSetboard},
    {"setoption", 8, RunSetoption},
    {"st", 2, RunSt},
    {"style", 5, RunStyle},
    {"test", 1, RunTest},
    {"time", 2, RunTime},
    {"uci", 3, RunUci},
    {"ucinewgame", 10, RunUciNewGame},
    {"undo", 1, RunUndo},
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
  for (const CommandRow& row : COMMANDS)
    if (MatchCommand(line, row.keyword, row.minimum)) return &row;
  if (xboardMode)
    for (const CommandRow& row : XBOARD_ROUTINE)
      if (MatchCommand(line, row.keyword, row.minimum)) return &row;
  if (uciMode)
    for (const CommandRow& row : UCI_ROUTINE)
      if (MatchCommand(line, row.keyword, row.minimum)) return &row;
  return nullptr;
}

bool LooksLikeMove(const char* text) {
  if (chess960Mode && (strcmp(text, "O-O") == 0 || strcmp(text, "O-O-O") == 0)) return true;
  int n = 0;
  while (text[n] != '\0') n++;
  if (n != 4 && n != 5) return false;
  for (int i = 0; i < 4; i += 2)
    if (text[i] < 'a' || text[i] > 'h' || text[i + 1] < '1' || text[i + 1] > '8') return false;
  return n == 4 || text[4] == 'q' || text[4] == 'r' || text[4] == 'b' || text[4] == 'n';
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
      if (!forceMode) PlayEngineMove();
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
