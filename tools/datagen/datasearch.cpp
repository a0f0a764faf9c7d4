#include "tools/datagen/datasearch.h"

#include "board/position.h"
#include "search/search.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

int32_t lastScore = 0;
bool scored = false;

// The score of each finished iteration; the move of the last one is the
// driver's answer, so its score is the last one kept here.
bool KeepScore(const Position*, int, int score, const char* mark) {
  if (mark[0] == 0) {
    lastScore = score;
    scored = true;
  }
  return false;
}

}  // namespace

void InitDataSearch(int32_t hashMb, int32_t eval) {
  (void)eval;  // the hand-written evaluation is the only one yet
  searchStyle = STYLE_MODERN;
  SetSearchThreads(1);
  // The games read no input: the poll is the limits' test alone.
  searchHooks = {ClockTest, nullptr};
  ResizeHash(hashMb);
  SearchControl& sc = searchControl;
  sc.multiPV = 1;
  sc.timeLimit = INFINITE_TIME;
  ClearSearchLimits();
}

void ResetDataSearch() { ClearAllSearchTables(); }

DataSearchResult SearchForData(Position* pos, const DataSearchLimits& limits) {
  SearchControl& sc = searchControl;
  sc.nodeLimit = limits.nodes;
  sc.depthLimit = limits.depth;
  sc.bestLineLength = 0;
  lastScore = 0;
  scored = false;
  // The EPD mode: no clock but the node limit, no echo, no input.
  const Move best = RunSearch(pos, MODE_EPD, KeepScore);
  return {best, lastScore, scored};
}
