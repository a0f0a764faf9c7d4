// The network's speed: the time to load the embedded net, and evaluations
// per second on each code path, from scratch (refresh + output) and as a
// search makes them (the move's changes recorded, applied to the parent's
// accumulator, output). Usage: nnue_bench [rounds]
//
// The positions are the plies of a few random games from the start, made
// before any timing by a fixed generator, so every run sees the same. The
// sums printed must agree between the paths.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "board/position.h"
#include "eval/nnue/nnue.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"

// Processor time of this process: other load on the machine does not count.
static double Seconds(std::clock_t since) { return (double)(std::clock() - since) / CLOCKS_PER_SEC; }

static double Microseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

static uint64_t state = 0x9E3779B97F4A7C15ULL;
static uint64_t Next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

int main(int argc, char** argv) {
  const int rounds = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 400;
  InitBitboards();
  AllocMoveLists();
  InitHashKeys();

  // The first load touches the embedded bytes and the net for the first
  // time, as the start-up does; the later ones show the copy and checks alone.
  char message[NET_MESSAGE_SIZE];
  auto t = std::chrono::steady_clock::now();
  if (!InitNnue(message)) {
    printf("%s\n", message);
    return 1;
  }
  const double first = Microseconds(t);
  double best = 1e30;
  for (int i = 0; i < 50; i++) {
    t = std::chrono::steady_clock::now();
    LoadEmbeddedNet(message);
    const double us = Microseconds(t);
    if (us < best) best = us;
  }
  printf("embedded net load: first %.0f us, then %.0f us at best (hash %016llx)\n", first, best,
         (unsigned long long)nnueNet.hash);
  printf("path chosen at start-up: %s\n", NnuePathName(nnuePath));

  // Games of GAME_PLIES plies: positions[g][i] and the move made from it.
  const int GAMES = 16, GAME_PLIES = 48;
  std::vector<std::vector<Position*>> positions(GAMES);
  std::vector<std::vector<Move>> moves(GAMES);
  Position* pos = NewPosition();
  for (int g = 0; g < GAMES; g++) {
    SetFen(pos, START_FEN);
    for (int i = 0; i <= GAME_PLIES; i++) {
      Position* copy = NewPosition();
      CopyPosition(copy, pos);
      positions[g].push_back(copy);
      if (i == GAME_PLIES) break;
      GenerateAll(pos, 1);
      std::vector<Move> legal;
      for (int k = 0; k < moveLists[1].moveCount; k++) {
        const Move m = moveLists[1].entries[k].move;
        if (MakeMove(pos, m)) {
          UnmakeMove(pos);
          legal.push_back(m);
        }
      }
      if (legal.empty()) {
        SetFen(pos, START_FEN);  // a rare mate: start again, the positions stay a game's
        legal.push_back(0);
      }
      const Move m = legal[Next() % legal.size()];
      moves[g].push_back(m);
      if (m) MakeMove(pos, m);
    }
  }

  const Net* net = &nnueNet;
  std::vector<NnueEntry> stack(GAME_PLIES + 1);
  printf("%d positions, %d rounds\n", GAMES * GAME_PLIES, rounds);
  for (int path : {NNUE_PORTABLE, NNUE_AVX2}) {
    if (path == NNUE_AVX2 && NnueAvx2Missing()) {
      printf("AVX2: skipped, %s\n", NnueAvx2Missing());
      continue;
    }
    nnuePath = path;
    long long sum = 0, evals = 0;
    Accumulator acc;
    std::clock_t start = std::clock();
    for (int r = 0; r < rounds; r++)
      for (int g = 0; g < GAMES; g++)
        for (int i = 1; i <= GAME_PLIES; i++) {
          RefreshAccumulator(net, positions[g][i], &acc);
          sum += NnueOutput(net, &acc, positions[g][i]);
          evals++;
        }
    const double refresh = Seconds(start);
    const long long refreshSum = sum, refreshEvals = evals;

    sum = evals = 0;
    double update = 0;
    for (int r = 0; r < rounds; r++)
      for (int g = 0; g < GAMES; g++) {
        RefreshEntry(net, &stack[0], positions[g][0]);
        start = std::clock();
        for (int i = 0; i < GAME_PLIES; i++) {
          if (!moves[g][i]) break;
          PushNnueMove(&stack[i + 1], positions[g][i], moves[g][i]);
          sum += NnueOutput(net, UpdateAccumulator(net, stack.data(), &stack[i + 1], positions[g][i + 1]),
                            positions[g][i + 1]);
          evals++;
        }
        update += Seconds(start);
      }
    printf("%-8s refresh + output: %6.2f M/s   incremental + output: %6.2f M/s   (sums %lld %lld)\n",
           NnuePathName(path), refreshEvals / refresh / 1e6, evals / update / 1e6, refreshSum, sum);
  }
  for (const std::vector<Position*>& game : positions)
    for (Position* p : game) FreePosition(p);
  FreePosition(pos);
  return 0;
}
