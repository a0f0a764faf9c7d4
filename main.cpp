// Entry point: the start-up sequence in its fixed order, then the command loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/position.h"
#include "eval/nnue/nnue.h"
#include "frontend/command.h"
#include "frontend/options.h"
#include "frontend/report.h"
#include "frontend/state.h"
#include "frontend/think.h"
#include "movegen/movelist.h"
#include "search/tt.h"
#include "shell/words.h"
#include "shell/utils.h"
#include "tools/bench.h"

#ifndef SORLET_VERSION
#define SORLET_VERSION "unknown"
#endif

static const char USAGE[] =
    "Usage: sorlet [-log] [-hash N] [-style S] [-option NAME=VALUE] [bench [DEPTH]]\n"
    "       sorlet --help | --version\n"
    "\n"
    "Sorlet is a chess engine for xboard/WinBoard and UCI interfaces; it also\n"
    "takes commands typed at a terminal (type \"help\" there for the list).\n"
    "\n"
    "  -log         append a transcript of all input and output to sorlet.log\n"
    "               in the current directory\n"
    "  -hash N      hash tables of N megabytes in all (default 32)\n"
    "  -style S     playing style: classic (the default) or modern, the strong one\n"
    "  -option NAME=VALUE\n"
    "               set an engine option as an interface would (\"uci\" lists them)\n"
    "  bench [D]    search the fixed bench positions to depth D (default 8) in\n"
    "               both styles, print the node counts and the speed, and exit\n"
    "  --help       print this text and exit\n"
    "  --version    print the name and version and exit\n"
    "\n"
    "From a GUI: add \"sorlet\" as an engine, either as an xboard engine\n"
    "(protocol 2; in xboard: Engine > Load New 1st Engine, or the command line\n"
    "xboard -fcp sorlet) or as a UCI engine. It answers whichever protocol the\n"
    "GUI speaks first.\n";

static const char VERSION_TEXT[] =
    "Sorlet " SORLET_VERSION "\n"
    "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// "--help" and "--version" stand alone; anything with them is a mistake.
static void AnswerInfoRequest(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    bool help = strcmp(argv[i], "--help") == 0;
    if (!help && strcmp(argv[i], "--version") != 0) continue;
    if (argc != 2) {
      fprintf(stderr, "sorlet: %s takes no other arguments\nTry 'sorlet --help'.\n", argv[i]);
      exit(2);
    }
    Out(help ? USAGE : VERSION_TEXT);
    exit(0);
  }
}

// True when argv[i] is the value of an option that takes one.
static bool IsOptionValue(char** argv, int i) {
  return strcmp(argv[i - 1], "-hash") == 0 || strcmp(argv[i - 1], "-style") == 0 ||
         strcmp(argv[i - 1], "-option") == 0;
}

// The depth of a "bench" on the command line: the one word after it that is
// not "-log", "-hash N" or "-style S"; 0 when there is no bench, -1 when it
// is wrong.
static int BenchRequest(int argc, char** argv) {
  int at = 0;
  for (int i = 1; i < argc && at == 0; i++)
    if (strcmp(argv[i], "bench") == 0 && !IsOptionValue(argv, i)) at = i;
  if (at == 0) return 0;
  int depth = BENCH_DEFAULT_DEPTH, words = 0;
  for (int i = at + 1; i < argc; i++) {
    if (strcmp(argv[i], "-log") == 0 || strcmp(argv[i], "-hash") == 0) continue;
    if (strcmp(argv[i], "-style") == 0 || strcmp(argv[i], "-option") == 0 ||
        IsOptionValue(argv, i))
      continue;
    words++;
    depth = BenchDepthFrom(argv[i], (int)strlen(argv[i]));
    if (words > 1 || depth == 0) {
      fprintf(stderr, "sorlet: bench takes one depth from 1 to %d, not '%s'\n"
              "Try 'sorlet --help'.\n", BENCH_MAX_DEPTH, argv[i]);
      return -1;
    }
  }
  return depth;
}

int main(int argc, char** argv) {
  AnswerInfoRequest(argc, argv);
  int benchDepth = BenchRequest(argc, argv);
  if (benchDepth < 0 || !ReadCommandLineOptions(argc, argv, false)) return 2;

  // 1. Command line: "-log" opens the log, "-hash N" asks for a hash size.
  int32_t requestedHash = 0;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "-log") == 0) OpenLog();
    // Text that is no number reads as 0; huge numbers saturate.
    if (strcmp(argv[i - 1], "-hash") == 0) ReadInt(argv[i], &requestedHash);
  }

  // 2. Banner, in every mode.
  SetTextColor(1);
  Out("\n");
  Out("Sorlet 5.5 QX");
  Out(" (");
  Out("31-Dec-2007");
  Out(")\n\n");
  SetTextColor(0);

  // 3. Console or pipe.
  DetectConsole();
  // 4. Geometry tables.
  InitBitboards();
  // 5. Move lists.
  AllocMoveLists();
  // 6. Zobrist keys.
  InitHashKeys();
  // The network's code path and the embedded net (the modern style's
  // evaluation); without it the modern style evaluates by hand.
  char netMessage[NET_MESSAGE_SIZE];
  if (!InitNnue(netMessage)) OutF("network refused: %s; the modern style evaluates by hand\n", netMessage);
  // 7-8. Hash tables at their default size, then the requested size.
  if (!AllocHash()) ReportHashRefused(DEFAULT_HASH_MB, uciMode);
  ReportHashSizes();
  if (requestedHash != 0) {
    Out("resize hash:\n");
    // A negative size asks for the smallest tables.
    ResizeHashTables(requestedHash < 1 ? 1 : requestedHash);
  }
  // Options named on the command line, checked before the start.
  ReadCommandLineOptions(argc, argv, true);
  // 9.
  Out("\n");
  // 10. The game position.
  gamePosition = NewPosition();
  SetFen(gamePosition, START_FEN);
  // 11. The command loop, or a bench in its place.
  if (benchDepth > 0)
    RunBench(benchDepth, &ENGINE_EVENTS);
  else
    CommandLoop();
  // 12-13.
  QuitEngine();
}
