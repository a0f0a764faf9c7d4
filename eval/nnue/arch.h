// The network's architecture, the one place that states it: inputs, layer
// sizes, activation and quantisation. A net file must match it field by
// field (doc/nnue.md).
//
//   768 inputs per perspective (colour x piece type x square)
//     -> NNUE_HIDDEN int16 per perspective (the accumulator), SCReLU
//     -> one output per material bucket, from both halves (side to move first)
#pragma once
#include <cstdint>

#include "board/types.h"

const int NNUE_VERSION = 1;
const int NNUE_INPUTS = 768;
const int NNUE_HIDDEN = 256;
const int NNUE_BUCKETS = 8;
// The activation's code in the file: 1 is SCReLU, clamp(x, 0, QA) squared.
const int NNUE_SCRELU = 1;
const int NNUE_ACTIVATION = NNUE_SCRELU;
const int NNUE_QA = 255;  // the accumulator's scale, and the clamp's top
const int NNUE_QB = 64;   // the output weights' scale
const int NNUE_SCALE = 400;
// The output weights' bound: a clamped activation times a weight must fit
// int16 for the AVX2 path, so the loader refuses anything beyond.
const int NNUE_OUT_WEIGHT_MAX = 127;

static_assert(NNUE_HIDDEN % 16 == 0, "the SIMD code works in rows of 16 int16");

// The input of a piece on a square as perspective p sees it: its own pieces
// first, and the board turned over for black.
inline int FeatureIndex(int p, int piece, int sq) {
  return (Color(piece) == p ? 0 : 384) + (piece / 2 - 1) * 64 + (p == WHITE ? sq : sq ^ 56);
}

// The output bucket by the number of pieces on the board, kings included.
inline int OutputBucket(int pieces) {
  const int b = (pieces - 2) / 4;
  return b < 0 ? 0 : b >= NNUE_BUCKETS ? NNUE_BUCKETS - 1 : b;
}
