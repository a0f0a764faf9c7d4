#include "movegen/perft.h"

#include "board/pins.h"
#include "board/position.h"
#include "shell/match.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "shell/utils.h"

// Makes m unless it leaves the king attacked; safe movers skip that test.
static inline bool MakeIfLegal(Position* pos, Move m, Bitboard safe) {
  if (safe & BB_SINGLE[MoveFrom(m)]) {
    MakeSafeMove(pos, m);
    return true;
  }
  return MakeMove(pos, m);
}

// Leaves counted between two input polls of a console perft: often enough
// that "quit" ends a deep count at once, seldom enough to cost nothing.
static const uint64_t POLL_LEAVES = 1 << 16;

static uint64_t leavesSincePoll = 0;
static bool exitRequested = false;

// One waiting line, if any: "quit" ends the engine here and now, "exit"
// stops the run once the root move in hand is counted (its count stays
// whole), the rest waits for the command loop.
static void PollPerftInput() {
  static char line[LINE_BUFFER];
  // Once the input has ended the count runs to its end.
  if (InputEnded() || !InputAvailable() || !ReadLine(line)) return;
  if (!exitRequested && MatchCommand(line, "exit", 2))
    exitRequested = true;
  else if (MatchCommand(line, "quit", 1))
    QuitEngine();
  else
    KeepLine(line);
}

// POLLED: the console's count, which looks at its input every POLL_LEAVES
// leaves; the leaves are added up at the next-to-last ply only, where the
// cost is lost among the moves of the last.
template <bool POLLED>
static uint64_t CountLeaves(Position* pos, int depth) {
  if (depth == 0) return 1;
  GenerateAll(pos, depth);
  // Nothing below writes this depth's list, so its size and place stay put.
  const MoveEntry* entries = moveLists[depth].entries;
  const int n = moveLists[depth].moveCount;
  const Bitboard safe = SafeMovers(pos);
  uint64_t total = 0;
  // The last ply still makes and unmakes every move: that is the self-test.
  if (depth == 1) {
    for (int i = 0; i < n; i++) {
      if (!MakeIfLegal(pos, entries[i].move, safe)) continue;
      total++;
      UnmakeMove(pos);
    }
    return total;
  }
  for (int i = 0; i < n; i++) {
    if (!MakeIfLegal(pos, entries[i].move, safe)) continue;
    total += CountLeaves<POLLED>(pos, depth - 1);
    UnmakeMove(pos);
  }
  if (POLLED && depth == 2) {
    leavesSincePoll += total;
    if (leavesSincePoll >= POLL_LEAVES) {
      leavesSincePoll = 0;
      PollPerftInput();
    }
  }
  return total;
}

uint64_t PerftNodes(Position* pos, int depth) { return CountLeaves<false>(pos, depth); }

// Weighted sum of the white piece counters; unchanged after a full run when
// every make has been undone exactly.
static int CounterSignature(const Position* pos) {
  const int32_t* c = pos->count;
  return 9 * c[WQ] + 5 * c[WR] + 3 * (c[WB] + c[WN]) + c[WP];
}

void Perft(const Position* game, int depth) {
  if (depth < 1) depth = 1;
  if (depth > MAX_PERFT_DEPTH) depth = MAX_PERFT_DEPTH;
  Position* pos = NewPosition();
  CopyPosition(pos, game);
  const int signature = CounterSignature(pos);
  const int32_t start = GetMilliseconds();

  GenerateAll(pos, depth);
  const MoveList& ml = moveLists[depth];
  // Lines other than "exit" and "quit" wait for the command loop.
  BeginKeeping();
  leavesSincePoll = 0;
  exitRequested = false;
  Out("\n");
  uint64_t total = 0;
  for (int i = 0; i < ml.moveCount && !exitRequested; i++) {
    Move m = ml.entries[i].move;
    if (!MakeMove(pos, m)) continue;
    uint64_t count = CountLeaves<true>(pos, depth - 1);
    total += count;
    UnmakeMove(pos);
    char coord[MOVE_BUFFER];
    OutF("%s - ", MoveToCoord(m, coord));
    OutF("%llu\n", (unsigned long long)count);
    if (!exitRequested) PollPerftInput();
  }
  EndKeeping();
  if (!exitRequested) {
    int32_t elapsed = GetMilliseconds() - start;
    OutF("\nNodes: %llu\n", (unsigned long long)total);
    OutF("Time:  %lf\n", elapsed / 1000.0);
    // Below one millisecond the rate is taken over one millisecond.
    OutF("Knps:  %lf\n\n", (double)total * 0.001 * 1000.0 / (elapsed > 0 ? elapsed : 1));
    if (CounterSignature(pos) != signature) Out("\n\nSOMETHING WRONG WITH COUNTERS!\n\n");
  }
  FreePosition(pos);
}
