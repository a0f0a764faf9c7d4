/*
 * Prepares a search thread's record, reports root moves and keeps each root move's line.
 */
#include "search/worker.h"

#include "search/report.h"
#include "search/score.h"
#include "search/timeman.h"

void InitWorker(SearchWorker* w, int id) {
  w->id = id;
  for (int i = 0; i < MOVE_LISTS; i++) {
    // Points into this same record, so a copied record's lists would still use the original's
    // entries.
    w->lists[i].entries = w->entries[i];
    w->lists[i].moveCount = 0;
  }
}

void AnnounceRootMove(const SearchWorker* w, Move m, int number) {
  if (w->events && w->events->rootMove) w->events->rootMove(m, number, ElapsedMs(&searchClock));
}

void ClearRootLines(SearchWorker* w) {
  for (int i = 1; i <= ROOT_LINES; i++) {
    w->rootLines[i].score = -INFINITE_SCORE;
    w->rootLines[i].length = 0;
  }
}

void RecordRootLine(SearchWorker* w, int number, Move m, int score) {
  RootLine& rl = w->rootLines[number];
  rl.line[0] = m;
  // Row 1 must still hold m's reply line; three replies give length 4.
  for (int k = 0; k < w->pvLength[1]; k++) rl.line[k + 1] = w->pv[1][k];
  rl.length = w->pvLength[1] + 1;
  rl.score = score;
}
