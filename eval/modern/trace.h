// The evaluation as a linear form: how often each weight counts in a
// position (white's count minus black's), with the phase and the endgame
// scale that blend the two halves. The tuner fits the weights to these.
#pragma once
#include "eval/modern/weights.h"

struct ModernTrace {
  int16_t coef[W_COUNT];
  int phase;   // 0 to PHASE_FULL
  int scale;   // endgame scale, out of SCALE_FULL
  bool fixed;  // a draw by material: the score is 0 whatever the weights
};

// The white-view score the trace gives for the weights w (as
// EvaluateModern computes it from MODERN_WEIGHTS, before the side flip).
int ScoreFromTrace(const ModernTrace* trace, const Score* w);
