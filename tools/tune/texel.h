// The logistic ("Texel") fit of the modern evaluation's weights: the
// predicted score of a position is sigmoid(K * eval), its target the game
// result, optionally blended with sigmoid(K * search score).
#pragma once
#include <vector>

#include "tools/tune/tunedata.h"

// Weights as real middlegame and endgame values while they are fitted.
struct TuneWeights {
  std::vector<double> mg, eg;
};

void WeightsFromScores(const Score* w, TuneWeights* out);
void ScoresFromWeights(const TuneWeights& w, Score* out);

struct TuneParams {
  double lambda;  // share of the game result in the target; the rest is the search score
  int epochs;
  double rate;    // Adam's step size in centipawns
  double reg;     // pull of each weight toward its starting value (L2, per centipawn squared)
  std::vector<bool> fixed;  // by weight: left as it starts (empty: every weight is fitted)
};

// The white-view evaluation of a sample for weights w.
double SampleEval(const TuneData& data, const TuneSample& s, const TuneWeights& w);
// The mean squared error over the samples.
double TuneError(const TuneData& data, const TuneWeights& w, double k, double lambda);
// The K that minimises the error against the game results for the weights as
// they are. (Against a blend with the search scores the error falls as K
// falls: both sigmoids flatten toward one half.)
double FitK(const TuneData& data, const TuneWeights& w);
// Adam over the whole set, on the error plus p.reg times the squared
// distance of the weights from where they started: weights that few
// positions see stay near their start instead of fitting those few. report,
// when given, is called every 50 epochs with the epoch and the weights.
void RunAdam(const TuneData& data, TuneWeights* w, double k, const TuneParams& p,
             void (*report)(int epoch, const TuneWeights& w));
