#include "tools/datagen/datasearch.h"

#include "board/position.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/search.h"
#include "search/style.h"
#include "search/tt.h"

void InitDataSearch(int32_t hashMb, int32_t eval) {
  searchOptions.style = STYLE_MODERN;
  searchOptions.useNet = eval == DATA_EVAL_NET;
  searchOptions.multiPV = 1;
  SetSearchThreads(1);
  ResizeHash(hashMb);
}

void ResetDataSearch() { ClearAllSearchTables(); }

DataSearchResult SearchForData(Position* pos, const DataSearchLimits& limits) {
  // A bench search: one thread, no clock, no input, only the limits.
  SearchLimits l = LimitsFor(MODE_BENCH, INFINITE_TIME);
  l.nodes = limits.nodes;
  l.depth = limits.depth;
  const SearchResult r = RunSearch(pos, &l, nullptr);
  // The modern style searches a failed iteration again until it is exact,
  // so the score of the last finished one is exact.
  return {r.best, r.score, r.depth > 0};
}
