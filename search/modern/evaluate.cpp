// The modern style's evaluation for the eval command: the net from
// scratch beside the hand-written evaluation, off any search's stack.
#include "search/modern/evaluate.h"

#include <cstdio>

#include "search/options.h"

namespace {

// Whether the next search evaluates with the network.
bool NetInUse() { return searchOptions.useNet && NetLoaded(); }

int HandScore(SearchWorker* w, const Position* pos) { return EvaluateModern(pos, &w->modern.evals); }

int NetScore(const Position* pos) { return ClampNetScore(NnueEvaluate(&nnueNet, pos)); }

}  // namespace

int ModernEvaluateAlone(SearchWorker* w, const Position* pos) {
  return AdjustForEndgame(pos, NetInUse() ? NetScore(pos) : HandScore(w, pos));
}

void ExplainModern(SearchWorker* w, const Position* pos, EvalExplained* out) {
  const bool net = NetInUse();
  EvalPart hand = {"hand-written", HandScore(w, pos), ""};
  EvalPart* first = &out->part[0];
  out->parts = 1;
  if (NetLoaded()) {
    EvalPart& n = out->part[net ? 0 : 1];
    n.name = "network";
    n.score = NetScore(pos);
    // A long path is cut to leave room for the rest of the note.
    snprintf(n.note, sizeof n.note, "%s%.*s, hash %016llx, %s code", net ? "in use; " : "",
             (int)sizeof n.note - 64, nnueSource, (unsigned long long)nnueNet.hash,
             NnuePathName(nnuePath));
    out->parts = 2;
  }
  out->part[net ? 1 : 0] = hand;
  if (!net) snprintf(out->part[0].note, sizeof out->part[0].note, "in use");
  const EndgameVerdict v = JudgeEndgame(pos, first->score);
  out->score = v.score;
  out->ruleName = v.rule != ENDGAME_NONE ? ENDGAME_RULE_NAME[v.rule] : nullptr;
}
