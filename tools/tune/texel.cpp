/*
 * Fits evaluation weights to labelled positions by gradient descent. Scores are unpacked into
 * doubles, FitK picks the sigmoid's scale for those weights, RunAdam moves them with that k held
 * constant, and ScoresFromWeights rounds them back. SampleEval rebuilds an evaluation from a
 * sample's sparse terms, so no position is needed during the fit, and both the error and the
 * gradient go through it.
 */
#include "tools/tune/texel.h"

#include <cmath>

namespace {

// With k = 1, an eval of 0 gives 0.5 and one of 400 gives 1 / (1 + 0.1), about 0.91.
inline double Sigmoid(double k, double eval) { return 1.0 / (1.0 + std::pow(10.0, -k * eval / 400.0)); }

inline double Target(const TuneSample& s, double k, double lambda) {
  if (!s.hasScore) return s.result;
  return lambda * s.result + (1.0 - lambda) * Sigmoid(k, s.score);
}

}  // namespace

void WeightsFromScores(const Score* w, TuneWeights* out) {
  out->mg.assign(W_COUNT, 0.0);
  out->eg.assign(W_COUNT, 0.0);
  for (int i = 0; i < W_COUNT; i++) {
    out->mg[i] = MgOf(w[i]);
    out->eg[i] = EgOf(w[i]);
  }
}

void ScoresFromWeights(const TuneWeights& w, Score* out) {
  // Rounds to nearest, halves away from zero: -12.5 becomes -13.
  for (int i = 0; i < W_COUNT; i++) out[i] = S((int)std::lround(w.mg[i]), (int)std::lround(w.eg[i]));
}

double SampleEval(const TuneData& data, const TuneSample& s, const TuneWeights& w) {
  double mg = 0, eg = 0;
  const TuneTerm* t = &data.terms[s.first];
  for (int i = 0; i < s.count; i++) {
    mg += t[i].coef * w.mg[t[i].index];
    eg += t[i].coef * w.eg[t[i].index];
  }
  // At phase PHASE_FULL only the middlegame half counts, at 0 only the endgame half. The scale
  // touches the endgame half alone; RunAdam's dmg and deg must mirror this formula.
  return (mg * s.phase + eg * s.scale / SCALE_FULL * (PHASE_FULL - s.phase)) / PHASE_FULL;
}

double TuneError(const TuneData& data, const TuneWeights& w, double k, double lambda) {
  if (data.samples.empty()) return 0.0;
  double sum = 0;
  for (const TuneSample& s : data.samples) {
    const double d = Target(s, k, lambda) - Sigmoid(k, SampleEval(data, s, w));
    sum += d * d;
  }
  return sum / (double)data.samples.size();
}

double FitK(const TuneData& data, const TuneWeights& w) {
  const double lambda = 1.0;
  // Golden-section search; the error is unimodal in K.
  double lo = 0.05, hi = 4.0;
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  // The first probes are about 1.56 and 2.49. As g * g = 1 - g, the surviving probe lands where
  // the narrowed interval needs one, so each round costs a single new TuneError. Forty rounds
  // shrink the interval to under 1e-7.
  double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
  double ea = TuneError(data, w, a, lambda), eb = TuneError(data, w, b, lambda);
  for (int i = 0; i < 40; i++) {
    if (ea < eb) {
      hi = b;
      b = a;
      eb = ea;
      a = hi - g * (hi - lo);
      ea = TuneError(data, w, a, lambda);
    } else {
      lo = a;
      a = b;
      ea = eb;
      b = lo + g * (hi - lo);
      eb = TuneError(data, w, b, lambda);
    }
  }
  return (lo + hi) / 2.0;
}

void RunAdam(const TuneData& data, TuneWeights* w, double k, const TuneParams& p,
             void (*report)(int epoch, const TuneWeights& w)) {
  const int n = W_COUNT;
  // A copy, because w changes in place while the regularisation measures distance from the
  // starting values.
  const TuneWeights start = *w;
  std::vector<double> gmg(n), geg(n), m1mg(n, 0.0), m1eg(n, 0.0), m2mg(n, 0.0), m2eg(n, 0.0);
  const double beta1 = 0.9, beta2 = 0.999, eps = 1e-8;
  // The sigmoid's derivative by eval is sig * (1 - sig) * slope.
  const double slope = std::log(10.0) * k / 400.0;
  const double count = data.samples.empty() ? 1.0 : (double)data.samples.size();
  for (int epoch = 1; epoch <= p.epochs; epoch++) {
    std::fill(gmg.begin(), gmg.end(), 0.0);
    std::fill(geg.begin(), geg.end(), 0.0);
    for (const TuneSample& s : data.samples) {
      const double sig = Sigmoid(k, SampleEval(data, s, *w));
      // d(error)/d(eval), then through the blend to each half.
      const double d = -2.0 * (Target(s, k, p.lambda) - sig) * sig * (1.0 - sig) * slope;
      const double dmg = d * s.phase / PHASE_FULL;
      const double deg = d * (PHASE_FULL - s.phase) / PHASE_FULL * s.scale / SCALE_FULL;
      const TuneTerm* t = &data.terms[s.first];
      for (int i = 0; i < s.count; i++) {
        gmg[t[i].index] += dmg * t[i].coef;
        geg[t[i].index] += deg * t[i].coef;
      }
    }
    // The moments start at zero and are too small early on; dividing by these corrects that. In
    // epoch 1, m1 is 0.1 * g and c1 is 0.1, giving back g. Counting epochs from 0 would divide by
    // zero.
    const double c1 = 1.0 - std::pow(beta1, epoch), c2 = 1.0 - std::pow(beta2, epoch);
    for (int i = 0; i < n; i++) {
      // A fixed weight keeps both halves. When not empty, the vector needs W_COUNT entries.
      if (!p.fixed.empty() && p.fixed[i]) continue;
      const double g[2] = {gmg[i] / count + 2.0 * p.reg * (w->mg[i] - start.mg[i]),
                           geg[i] / count + 2.0 * p.reg * (w->eg[i] - start.eg[i])};
      double* m1[2] = {&m1mg[i], &m1eg[i]};
      double* m2[2] = {&m2mg[i], &m2eg[i]};
      double* x[2] = {&w->mg[i], &w->eg[i]};
      for (int h = 0; h < 2; h++) {
        *m1[h] = beta1 * *m1[h] + (1 - beta1) * g[h];
        *m2[h] = beta2 * *m2[h] + (1 - beta2) * g[h] * g[h];
        *x[h] -= p.rate * (*m1[h] / c1) / (std::sqrt(*m2[h] / c2) + eps);
      }
    }
    if (report && epoch % 50 == 0) report(epoch, *w);
  }
}
