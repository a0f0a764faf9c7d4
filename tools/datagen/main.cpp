// sorlet_datagen: self-play games of the modern style at a fixed node
// count (or depth), written as training records for the network.
//
//   sorlet_datagen [options] OUT.bin      (sorlet_datagen -help lists them)
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/position.h"
#include "eval/nnue/nnue.h"
#include "movegen/movelist.h"
#include "tools/datagen/opening.h"
#include "tools/datagen/workers.h"

namespace {

// A relative path, resolved against the directory the program is started in.
const char* const DEFAULT_BOOK = "../shared/books/sorlet-8ply.epd";

// This is a printf format with one %s, for the default book: whoever prints it must pass
// DEFAULT_BOOK, and a literal percent sign in the text would have to be doubled. The defaults it
// quotes are set separately in main, so a change of one needs the other.
const char USAGE[] =
    "usage: sorlet_datagen [options] OUT.bin\n"
    "Plays the modern style against itself and appends one 32-byte record per quiet\n"
    "position to OUT.bin. Stops at the first limit reached, or on Ctrl-C / SIGTERM.\n"
    "  -workers N      worker processes, one game at a time each (default 1)\n"
    "  -nodes N        nodes per move (default 5000; 0: none)\n"
    "  -depth D        depth per move (default 0: none); with both, the first reached\n"
    "  -games N        stop after N games (default 0: no limit)\n"
    "  -positions N    stop after about N positions (default 0: no limit)\n"
    "  -hours H        stop after H hours (default 0: no limit)\n"
    "  -book FILE      EPD or FEN lines to start from (default %s;\n"
    "                  'none': the start position)\n"
    "  -random A-B     random legal plies after the book line, uniformly (default 2-4)\n"
    "  -skip N         no record before game ply N (default 0)\n"
    "  -seed N         games of one seed are the same at every run (default 1)\n"
    "  -hash MB        hash per worker, cleared every game (default 16)\n"
    "  -eval NAME      the evaluation the games are played with: net (default), the\n"
    "                  network, or hand, the hand-written one\n"
    "  -net FILE       the network to play with instead of the embedded one\n"
    "  -win CP -winplies N     a side CP ahead for N plies in a row wins (1000, 8)\n"
    "  -drawply P -draw CP -drawplies N\n"
    "                  from ply P, scores within CP of 0 for N plies draw (80, 10, 12)\n"
    "  -maxply N       a game this long is a draw (default 400)\n"
    "  -trace FILE     every searched position as text: FEN;move;score;verdict\n"
    "  -report S       a progress line on stderr every S seconds (default 10; 0: none)\n";

// Exit status 2 stands for a bad command line; a network or book that fails to load ends with 1.
int Usage() {
  fprintf(stderr, USAGE, DEFAULT_BOOK);
  return 2;
}

// A whole decimal number within [low, high], else false with a message.
bool ReadNumber(const char* name, const char* text, int64_t low, int64_t high, int64_t* out) {
  char* end;
  // strtoll reports overflow through errno but does not clear it on success, so an old value would
  // reject a good number.
  errno = 0;
  const long long v = strtoll(text, &end, 10);
  // In order: no digits at all, text left after the number ("12x"), overflow of long long, and a
  // value outside the bounds.
  if (end == text || *end || errno || v < low || v > high) {
    fprintf(stderr, "sorlet_datagen: %s takes a number from %" PRId64 " to %" PRId64 ", not '%s'\n",
            name, low, high, text);
    return false;
  }
  *out = v;
  return true;
}

// Parses in 64 bits and checks the 32-bit bounds first, so the narrowing cast loses nothing. *out
// keeps its old value on failure.
bool ReadInt32(const char* name, const char* text, int32_t low, int32_t high, int32_t* out) {
  int64_t v;
  if (!ReadNumber(name, text, low, high, &v)) return false;
  *out = (int32_t)v;
  return true;
}

bool ReadRange(const char* text, int32_t* low, int32_t* high) {
  int a, b, used = 0;
  // %n stores how many characters were read and is not counted in sscanf's result, so 2 still
  // means both numbers were found. "2-4" sets used to 3, where the string ends; "2-4x" has an x
  // there and is refused, as is "5-3" because b < a.
  if (sscanf(text, "%d-%d%n", &a, &b, &used) != 2 || text[used] || a < 0 || b < a || b > 100) {
    fprintf(stderr, "sorlet_datagen: -random takes A-B with 0 <= A <= B <= 100, not '%s'\n", text);
    return false;
  }
  *low = a;
  *high = b;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  RunParams p;
  // Zero is the meaningful default for what is not set below: no limit on games, positions or
  // hours, no skipped plies and no trace.
  memset(&p, 0, sizeof p);
  p.game.limits = {5000, 0};
  p.game.randomMin = 2;
  p.game.randomMax = 4;
  p.game.seed = 1;
  // In the field order of AdjudicationRules: winScore, winPlies, drawPly, drawScore, drawPlies,
  // maxPly.
  p.game.rules = {1000, 8, 80, 10, 12, 400};
  p.workers = 1;
  p.hashMb = 16;
  p.eval = DATA_EVAL_NET;
  p.reportSeconds = 10;
  const char* bookFile = DEFAULT_BOOK;
  const char* netFile = nullptr;
  int i = 1;
  // Each option takes two arguments, itself and its value, and the first argument without a
  // leading dash ends the options. A value may begin with a dash, since it is consumed together
  // with its name.
  for (; i < argc && argv[i][0] == '-'; i++) {
    const char* name = argv[i];
    // Tested before the check for a value, as help is the one option that takes none.
    if (!strcmp(name, "-help") || !strcmp(name, "--help")) {
      fprintf(stdout, USAGE, DEFAULT_BOOK);
      return 0;
    }
    if (i + 1 >= argc) {
      fprintf(stderr, "sorlet_datagen: %s needs a value\n", name);
      return 2;
    }
    const char* v = argv[++i];
    int64_t n = 0;
    // Options that only store a string, such as -book or -trace, leave this true; their files are
    // not looked at here.
    bool ok = true;
    if (!strcmp(name, "-workers")) ok = ReadInt32(name, v, 1, 256, &p.workers);
    else if (!strcmp(name, "-nodes")) ok = ReadNumber(name, v, 0, INT64_MAX / 2, &p.game.limits.nodes);
    else if (!strcmp(name, "-depth")) ok = ReadInt32(name, v, 0, MAX_PLY - 1, &p.game.limits.depth);
    else if (!strcmp(name, "-games")) ok = ReadNumber(name, v, 0, INT64_MAX / 2, &p.games);
    else if (!strcmp(name, "-positions")) ok = ReadNumber(name, v, 0, INT64_MAX / 2, &p.positions);
    else if (!strcmp(name, "-hours")) {
      char* end;
      p.hours = strtod(v, &end);
      // strtod also accepts "inf" and "nan": the first fails the upper bound and the second fails
      // every comparison. Fractions are fine, so 0.5 is half an hour.
      ok = end != v && !*end && p.hours >= 0 && p.hours < 1e6;
      if (!ok) fprintf(stderr, "sorlet_datagen: -hours takes a number of hours, not '%s'\n", v);
    }
    else if (!strcmp(name, "-book")) bookFile = v;
    else if (!strcmp(name, "-random")) ok = ReadRange(v, &p.game.randomMin, &p.game.randomMax);
    else if (!strcmp(name, "-skip")) ok = ReadInt32(name, v, 0, 10000, &p.game.skipPlies);
    else if (!strcmp(name, "-seed")) {
      // Read through n because ReadNumber writes a signed value and the seed is unsigned.
      ok = ReadNumber(name, v, 0, INT64_MAX, &n);
      p.game.seed = (uint64_t)n;
    }
    else if (!strcmp(name, "-hash")) ok = ReadInt32(name, v, 1, 65536, &p.hashMb);
    else if (!strcmp(name, "-eval")) {
      ok = !strcmp(v, "net") || !strcmp(v, "hand");
      if (ok) p.eval = !strcmp(v, "net") ? DATA_EVAL_NET : DATA_EVAL_HAND;
      else fprintf(stderr, "sorlet_datagen: -eval takes net (the network) or hand (the hand-written evaluation)\n");
    }
    else if (!strcmp(name, "-net")) netFile = v;
    else if (!strcmp(name, "-win")) ok = ReadInt32(name, v, 1, 32767, &p.game.rules.winScore);
    else if (!strcmp(name, "-winplies")) ok = ReadInt32(name, v, 0, 10000, &p.game.rules.winPlies);
    else if (!strcmp(name, "-drawply")) ok = ReadInt32(name, v, 0, 10000, &p.game.rules.drawPly);
    else if (!strcmp(name, "-draw")) ok = ReadInt32(name, v, 0, 32767, &p.game.rules.drawScore);
    else if (!strcmp(name, "-drawplies")) ok = ReadInt32(name, v, 0, 10000, &p.game.rules.drawPlies);
    else if (!strcmp(name, "-maxply")) ok = ReadInt32(name, v, 1, 10000, &p.game.rules.maxPly);
    else if (!strcmp(name, "-trace")) p.trace = v;
    else if (!strcmp(name, "-report")) ok = ReadInt32(name, v, 0, 86400, &p.reportSeconds);
    else return Usage();
    // The branch that failed has already printed its message.
    if (!ok) return 2;
  }
  // Exactly one argument must remain, the output file. Options placed after it are therefore
  // refused along with a missing name.
  if (argc - i != 1) return Usage();
  p.out = argv[i];
  // Checked once all options are read, so "-nodes 0 -depth 8" works in either order.
  if (p.game.limits.nodes == 0 && p.game.limits.depth == 0) {
    fprintf(stderr, "sorlet_datagen: a move needs a limit: -nodes or -depth\n");
    return 2;
  }
  if (netFile && p.eval != DATA_EVAL_NET) {
    fprintf(stderr, "sorlet_datagen: -net is the network's; -eval hand plays without one\n");
    return 2;
  }
  // LoadBook sets up positions and looks for legal moves in them, so this set-up has to come
  // before the book is read.
  InitBitboards();
  AllocMoveLists();
  InitHashKeys();
  // The workers are forked after this: each has the net loaded here.
  char message[NET_MESSAGE_SIZE];
  // InitNnue runs even when -net names a file, and LoadNetFile only after it succeeded. Whichever
  // call fails leaves its reason in message. With the hand-written evaluation neither is called.
  if (p.eval == DATA_EVAL_NET && (!InitNnue(message) || (netFile && !LoadNetFile(netFile, message)))) {
    fprintf(stderr, "sorlet_datagen: the network: %s\n", message);
    return 1;
  }
  Book book;
  int skipped = 0;
  // With "none" the book stays empty, which SetOpening takes as the start position.
  if (strcmp(bookFile, "none") != 0) {
    if (!LoadBook(bookFile, &book, &skipped)) {
      fprintf(stderr, "sorlet_datagen: can't read the book %s\n", bookFile);
      return 1;
    }
    // Without this check, a file with no usable line would silently make every game begin from the
    // start position.
    if (book.fens.empty()) {
      fprintf(stderr, "sorlet_datagen: no playable position in %s\n", bookFile);
      return 1;
    }
  }
  fprintf(stderr, "book %s: %zu positions (%d lines skipped); %d workers, nodes %" PRId64 ", depth %d, seed %" PRIu64 "\n",
          bookFile, book.fens.size(), skipped, p.workers, p.game.limits.nodes, p.game.limits.depth,
          p.game.seed);
  if (p.eval == DATA_EVAL_NET)
    fprintf(stderr, "evaluation: the network %s, hash %016llx\n", nnueSource, (unsigned long long)nnueNet.hash);
  else
    fprintf(stderr, "evaluation: the hand-written one\n");
  // Its return value becomes the exit status of the process.
  return RunDataGen(p, book);
}
