// The generator's processes: a parent that watches the limits, shows the
// progress and merges, and worker processes that each play their own games
// with their own search state (the search's state is one per process).
#pragma once
#include <cstdint>

#include "tools/datagen/game.h"

struct Book;

struct RunParams {
  GameParams game;
  int32_t workers;
  int64_t games;      // 0: no limit; game g is played by worker g mod workers
  int64_t positions;  // 0: no limit; each worker stops after the game that fills its share
  double hours;       // 0: no limit
  int32_t hashMb;     // per worker
  int32_t eval;       // DATA_EVAL_*
  int32_t reportSeconds;
  const char* out;    // records are appended to it
  const char* trace;  // the searched positions as text, or null
};

// Plays until the first limit (or SIGINT, SIGTERM, SIGHUP), then appends
// every worker's whole games to p.out, in worker order: the same seed,
// worker count and game or position limit give the same file. Each worker
// writes whole games to p.out.partN, and parts left by a run that was
// killed outright are merged at the next start. Returns the exit status.
int RunDataGen(const RunParams& p, const Book& book);
// Appends the whole units of size unit from the file at path to the open
// descriptor fd and removes the file; the number of bytes appended, -1 on
// an error (the file is kept then).
int64_t AppendPart(int fd, const char* path, int unit);
