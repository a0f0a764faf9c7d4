// sorlet_tune: labelled positions from self-play games, and the logistic
// fit of the modern evaluation's weights to them.
//
//   sorlet_tune extract [-skip N] [-gain CP] [-held HELD] OUT GAMES.pgn...
//   sorlet_tune tune [-epochs N] [-rate R] [-lambda L] [-reg R] [-only GROUP]... [-from WEIGHTS.cpp]
//                    [-held HELD] [-o WEIGHTS.cpp] DATA
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/position.h"
#include "eval/modern/weights.h"
#include "movegen/movelist.h"
#include "tools/tune/extract.h"
#include "tools/tune/texel.h"
#include "tools/tune/tunedata.h"
#include "tools/tune/weightsource.h"

namespace {

// The tune command starts from the weights compiled in, or from -from's file.
int Usage() {
  fprintf(stderr,
          "usage: sorlet_tune extract [-skip N] [-gain CP] [-held HELD] OUT GAMES.pgn...\n"
          "       sorlet_tune tune [-epochs N] [-rate R] [-lambda L] [-reg R] [-only GROUP]...\n"
          "                        [-from WEIGHTS.cpp] [-held HELD] [-o WEIGHTS.cpp] DATA\n");
  return 2;
}

// The value after an option, or null (with a message) when it is missing.
const char* OptionValue(int argc, char** argv, int* i) {
  if (*i + 1 >= argc) {
    fprintf(stderr, "%s needs a value\n", argv[*i]);
    return nullptr;
  }
  return argv[++*i];
}

int Extract(int argc, char** argv) {
  ExtractParams p = {8, 0, nullptr};
  const char* heldFile = nullptr;
  int i = 2;
  for (; i < argc && argv[i][0] == '-'; i++) {
    const char* v = OptionValue(argc, argv, &i);
    if (!v) return 2;
    if (!strcmp(argv[i - 1], "-skip")) p.skipPlies = atoi(v);
    else if (!strcmp(argv[i - 1], "-gain")) p.maxGain = atoi(v);
    else if (!strcmp(argv[i - 1], "-held")) heldFile = v;
    else return Usage();
  }
  if (argc - i < 2) return Usage();
  if (heldFile && !(p.held = fopen(heldFile, "w"))) {
    fprintf(stderr, "Can't open file: %s\n", heldFile);
    return 1;
  }
  FILE* out = fopen(argv[i], "w");
  if (!out) {
    fprintf(stderr, "Can't open file: %s\n", argv[i]);
    return 1;
  }
  ExtractCounts counts = {0, 0, 0, 0};
  for (int k = i + 1; k < argc; k++) {
    if (!ExtractPositions(argv[k], out, p, &counts)) fprintf(stderr, "Can't open file: %s\n", argv[k]);
  }
  fclose(out);
  if (p.held) fclose(p.held);
  printf("games %ld, positions %ld (held out %ld), unreadable games %ld\n", counts.games,
         counts.positions, counts.heldPositions, counts.unreadable);
  return 0;
}

// What the report of the epochs measures: the error on the training
// positions and on the held-out ones.
struct ReportContext {
  const TuneData* train;
  const TuneData* held;
  double k, lambda;
};
ReportContext reportContext;

// "error E held-out H", the held-out part left out when there is none; with
// a blended target, the held-out error against the results alone beside it,
// the measure that counts.
void PrintErrors(const char* what, const TuneData& train, const TuneData& held, const TuneWeights& w,
                 double k, double lambda) {
  printf("%serror %.6f", what, TuneError(train, w, k, lambda));
  if (!held.samples.empty()) {
    printf(" held-out %.6f", TuneError(held, w, k, lambda));
    if (lambda != 1.0) printf(" held-out results %.6f", TuneError(held, w, k, 1.0));
  }
  printf("\n");
  fflush(stdout);
}

void Report(int epoch, const TuneWeights& w) {
  const ReportContext& c = reportContext;
  char what[32];
  snprintf(what, sizeof what, "epoch %d ", epoch);
  PrintErrors(what, *c.train, *c.held, w, c.k, c.lambda);
}

// Without a held-out file, every tenth block of 1024 lines (some fifteen
// games) is held out of the fit. Blocks that large keep most pairs of games
// from one opening on the same side of the cut, but not the games of that
// opening from other runs: a file from extract -held is the sounder test.
void HoldOut(TuneData* data, TuneData* held) {
  held->terms = data->terms;
  held->skipped = 0;
  std::vector<TuneSample> kept;
  for (size_t i = 0; i < data->samples.size(); i++) {
    if ((i / 1024) % 10 == 9) held->samples.push_back(data->samples[i]);
    else kept.push_back(data->samples[i]);
  }
  data->samples.swap(kept);
}

int Tune(int argc, char** argv) {
  TuneParams p = {1.0, 2000, 1.0, 0.0, {}};
  const char* outFile = nullptr;
  const char* fromFile = nullptr;
  const char* heldFile = nullptr;
  int i = 2;
  for (; i < argc && argv[i][0] == '-'; i++) {
    const char* v = OptionValue(argc, argv, &i);
    if (!v) return 2;
    const char* name = argv[i - 1];
    if (!strcmp(name, "-epochs")) p.epochs = atoi(v);
    else if (!strcmp(name, "-rate")) p.rate = atof(v);
    else if (!strcmp(name, "-lambda")) p.lambda = atof(v);
    else if (!strcmp(name, "-reg")) p.reg = atof(v);
    else if (!strcmp(name, "-o")) outFile = v;
    else if (!strcmp(name, "-from")) fromFile = v;
    else if (!strcmp(name, "-held")) heldFile = v;
    else if (!strcmp(name, "-only")) {
      // Fit only the groups whose names start with v; the option may repeat.
      if (p.fixed.empty()) p.fixed.assign(W_COUNT, true);
      bool found = false;
      for (int g = 0; g < WEIGHT_GROUP_COUNT; g++) {
        if (strncmp(WEIGHT_GROUPS[g].name, v, strlen(v))) continue;
        found = true;
        for (int n = 0; n < WEIGHT_GROUPS[g].size; n++) p.fixed[WEIGHT_GROUPS[g].first + n] = false;
      }
      if (!found) {
        fprintf(stderr, "No weight group named %s\n", v);
        return 2;
      }
    }
    else return Usage();
  }
  if (argc - i != 1) return Usage();
  TuneData data;
  data.skipped = 0;
  if (!LoadTuneData(argv[i], &data)) {
    fprintf(stderr, "Can't open file: %s\n", argv[i]);
    return 1;
  }
  printf("positions %zu, skipped lines %ld, terms %zu\n", data.samples.size(), data.skipped,
         data.terms.size());
  if (data.samples.empty()) return 1;
  TuneData held;
  held.skipped = 0;
  if (!heldFile) {
    HoldOut(&data, &held);
  } else if (!LoadTuneData(heldFile, &held)) {
    fprintf(stderr, "Can't open file: %s\n", heldFile);
    return 1;
  }
  Score start[W_COUNT];
  for (int n = 0; n < W_COUNT; n++) start[n] = MODERN_WEIGHTS[n];
  if (fromFile && !ReadWeightsSource(fromFile, start)) {
    fprintf(stderr, "No weights to start from in %s\n", fromFile);
    return 1;
  }
  TuneWeights w;
  WeightsFromScores(start, &w);
  const double k = FitK(data, w);
  printf("K %.4f\n", k);
  PrintErrors("before: ", data, held, w, k, p.lambda);
  reportContext = {&data, &held, k, p.lambda};
  RunAdam(data, &w, k, p, Report);
  Score tuned[W_COUNT];
  ScoresFromWeights(w, tuned);
  // The error of the weights as they are written, rounded.
  TuneWeights rounded;
  WeightsFromScores(tuned, &rounded);
  PrintErrors("after: ", data, held, rounded, k, p.lambda);
  FILE* out = outFile ? fopen(outFile, "w") : stdout;
  if (!out) {
    fprintf(stderr, "Can't open file: %s\n", outFile);
    return 1;
  }
  PrintWeightsSource(out, tuned);
  if (outFile) fclose(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  InitBitboards();
  AllocMoveLists();
  InitHashKeys();
  if (!strcmp(argv[1], "extract")) return Extract(argc, argv);
  if (!strcmp(argv[1], "tune")) return Tune(argc, argv);
  return Usage();
}
