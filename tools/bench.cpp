/*
 * Runs a fixed list of positions through the search at one depth, once per style, and adds up the
 * nodes into a single comparable number. RunBench owns one scratch position, loads each FEN into
 * it and hands it to BenchSearch, which empties the tables, runs the driver and times it. No hash
 * or pawn entry therefore carries over from one position to the next. The search takes its style
 * and line count from the shared searchOptions, so RunBench saves both first and puts them back at
 * the end; BenchSearch called directly leaves multiPV at 1.
 */
#include "tools/bench.h"

#include <chrono>
#include <cinttypes>
#include <cstring>

#include "board/position.h"
#include "eval/classic/pawns.h"
#include "search/options.h"
#include "search/search.h"
#include "search/style.h"
#include "shell/utils.h"

// Every entry adds to the node total, so adding, removing or editing one makes new totals
// incomparable with earlier ones. RunBench does not look at SetFen's result, so each string must
// be a valid FEN.
const char* const BENCH_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqk2r/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq - 4 5",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "r2q1rk1/pp2bppp/2n1pn2/2pp4/3P1B2/2P1PN2/PP1NBPPP/R2QK2R w KQ - 0 9",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
    "8/8/8/4k3/8/8/4PPP1/4K3 w - - 0 1",
    "8/5k2/8/3K4/8/8/5PPP/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r5k1/5ppp/8/8/8/2B5/5PPP/6K1 w - - 0 1",
    "8/8/4k3/8/2R5/8/4K3/5r2 w - - 0 1",
    "2r3k1/pp3ppp/4p3/3pP3/3P4/P4N2/1P3PPP/2R3K1 w - - 0 20",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 0 14",
    "2kr3r/ppp2ppp/2n5/2b1p3/4P1q1/2NP1N2/PPP2PPP/R2Q1RK1 w - - 0 11",
    "8/8/1p1k4/p1p5/P1P5/1P1K4/8/8 w - - 0 1",
    "3k4/8/4K3/8/8/8/8/7R w - - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10",
    "8/3k4/8/8/8/8/3QK3/8 w - - 0 1",
    "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/3N4 b - - 0 1",
    "1r3rk1/5pb1/p2p2p1/Q1n1q2p/1NP1P3/3p1P1B/PP1R3P/1K2R3 b - - 0 1",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
};
// Exported with the array because the header declares the array without a bound, and sizeof cannot
// be applied to it elsewhere.
const int BENCH_POSITION_COUNT = sizeof BENCH_POSITIONS / sizeof BENCH_POSITIONS[0];

namespace {

// Both tables as freshly allocated ones, at the size they have now. The
// pawnless structure's slot keeps the preset key it gets at allocation.
void ClearTables() {
  memset((void*)hashTable, 0, sizeof(HashEntry) * (size_t)hashEntries);
  memset((void*)pawnCache.table, 0, sizeof(PawnEntry) * (size_t)pawnCache.entries);
  // Has to follow the memset, which zeroes slot 0 along with the others.
  pawnCache.table[0].key = 1;
  hashAge = 0;
}

}  // namespace

// Reads exactly length characters, so word needs no terminator. "12" runs 0 -> 1 -> 12; "64" is
// over the maximum and gives 0, the same answer as "0" or "x".
int BenchDepthFrom(const char* word, int length) {
  // Two digits at most keep depth below 100, so the sum cannot overflow.
  if (length < 1 || length > 2) return 0;
  int depth = 0;
  for (int i = 0; i < length; i++) {
    if (word[i] < '0' || word[i] > '9') return 0;
    depth = depth * 10 + (word[i] - '0');
  }
  return depth <= BENCH_MAX_DEPTH ? depth : 0;
}

int64_t BenchSearch(Position* pos, int depth, const SearchEvents* events, Move* best,
                    int64_t* micros) {
  ClearTables();
  searchOptions.multiPV = 1;
  searchShared.best.length = 0;
  // With no time limit set here, the depth assigned next is what bounds the search.
  SearchLimits limits = LimitsFor(MODE_BENCH, INFINITE_TIME);
  limits.depth = depth;
  // Started after ClearTables, so the time of a large hash's clearing stays out of *micros.
  auto start = std::chrono::steady_clock::now();
  const SearchResult result = RunSearch(pos, &limits, events);
  if (micros)
    *micros = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - start).count();
  *best = result.best;
  return result.nodes;
}

int64_t RunBench(int depth, const SearchEvents* events) {
  const int32_t multiPV = searchOptions.multiPV;
  const int32_t style = searchOptions.style;
  int64_t total = 0, styleNodes[STYLE_COUNT], styleMicros[STYLE_COUNT];
  // A scratch position: the game position stays as it is.
  Position* pos = NewPosition();
  // This clock spans the whole run, table clearing and printing included, while styleMicros adds
  // up searches alone. The overall speed can thus come out below the speeds of the styles.
  int32_t start = GetMilliseconds();
  for (int s = 0; s < STYLE_COUNT; s++) {
    searchOptions.style = s;
    styleNodes[s] = styleMicros[s] = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; i++) {
      OutF("\nPosition %d/%d (%s): %s\n", i + 1, BENCH_POSITION_COUNT, STYLE_NAME[s],
           BENCH_POSITIONS[i]);
      SetFen(pos, BENCH_POSITIONS[i]);
      Move best;
      int64_t micros;
      styleNodes[s] += BenchSearch(pos, depth, events, &best, &micros);
      styleMicros[s] += micros;
    }
    total += styleNodes[s];
  }
  int32_t elapsed = GetMilliseconds() - start;
  FreePosition(pos);
  searchOptions.style = style;
  searchOptions.multiPV = multiPV;
  // The last line belongs to a bench position, not to the game.
  searchShared.best.length = 0;
  // A line per style, its speed over the searches alone (not the clearing of
  // the tables before each).
  Out("\n");
  // Nodes per microsecond times 1000000: 500000 nodes in 250000 microseconds print as 2000000 nps.
  // A time of 0 is divided as 1.
  for (int s = 0; s < STYLE_COUNT; s++)
    OutF("Style %-8s: %" PRId64 " nodes %" PRId64 " nps\n", STYLE_NAME[s], styleNodes[s],
         styleNodes[s] * 1000000 / (styleMicros[s] > 0 ? styleMicros[s] : 1));
  // elapsed is in milliseconds, hence the factor 1000 here; the 1 again guards against a zero
  // divisor.
  int64_t speed = total * 1000 / (elapsed > 0 ? elapsed : 1);
  // The same figures twice: "N nodes M nps" for testers that scan for those
  // words, then Stockfish's summary.
  OutF("\n%" PRId64 " nodes %" PRId64 " nps\n", total, speed);
  Out("===========================\n");
  OutF("Total time (ms) : %d\n", (int)elapsed);
  OutF("Nodes searched  : %" PRId64 "\n", total);
  OutF("Nodes/second    : %" PRId64 "\n", speed);
  return total;
}
