#include "eval/nnue/output.h"

#include "board/position.h"
#include "eval/nnue/accumulator.h"
#include "eval/nnue/net.h"
#include "eval/nnue/simd.h"

int NnueOutput(const Net* net, const Accumulator* acc, const Position* pos) {
  const int b = OutputBucket(PopCount(pos->bitboards[14] | pos->bitboards[15]));
  const uint32_t sum = OutputSum(acc->values[pos->side], acc->values[pos->side ^ 1], net->outWeights[b]);
  // In 64 bits, as a file's bias may be any int32; both divisions truncate
  // toward zero, as the file format states.
  const int64_t v = ((int64_t)(int32_t)sum / NNUE_QA + net->outBias[b]) * NNUE_SCALE;
  return (int)(v / (NNUE_QA * NNUE_QB));
}

int NnueEvaluate(const Net* net, const Position* pos) {
  Accumulator acc;
  RefreshAccumulator(net, pos, &acc);
  return NnueOutput(net, &acc, pos);
}
