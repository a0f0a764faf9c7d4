#include "tools/datagen/game.h"

#include <cstring>

#include "board/position.h"
#include "search/score.h"
#include "tools/datagen/opening.h"

const char* const KEEP_NAME[KEEP_COUNT] = {"kept", "early", "check", "tactical", "mate", "unscored"};

namespace {

// The position record holds a bounded history, and the search makes its
// moves on top of it: keep only the reversible plies a repetition can reach.
void TrimHistory(Position* pos) {
  const int most = MAX_UNDO / 2;
  if (pos->undo_count <= most) return;
  int keep = pos->fifty < pos->undo_count ? pos->fifty : pos->undo_count;
  if (keep > most) keep = most;
  memmove(pos->undo, pos->undo + (pos->undo_count - keep), sizeof(UndoEntry) * (size_t)keep);
  pos->undo_count = keep;
}

}  // namespace

int KeepVerdict(const Position* pos, const DataSearchResult& s, int ply, int skipPlies) {
  if (!s.scored) return SKIP_UNSCORED;
  if (s.score >= MATE_BOUND || s.score <= -MATE_BOUND) return SKIP_MATE;
  if (IsAttacked(pos, pos->king[pos->side], pos->opp)) return SKIP_CHECK;
  if (IsTactical(s.move)) return SKIP_TACTICAL;
  if (ply < skipPlies) return SKIP_EARLY;
  return KEEP;
}

GameOutcome PlayGame(const GameParams& p, const Book& book, uint64_t game,
                     std::vector<DataRecord>* records, FILE* trace,
                     const volatile sig_atomic_t* stop) {
  DataRng rng = GameRng(p.seed, game);
  Position* pos = NewPosition();
  int plies = 0;
  // A random walk that keeps running into mates: the book line as it is,
  // which has a legal move.
  for (int tries = 0;; tries++) {
    plies = tries < 1000 ? p.randomMin + RandomBelow(&rng, p.randomMax - p.randomMin + 1) : 0;
    if (SetOpening(pos, book, plies, &rng)) break;
  }
  ResetDataSearch();
  const size_t first = records->size();
  Adjudicator adj = {0, 0, 0};
  GameOutcome out = {RESULT_DRAW, END_NONE, plies};
  char fen[FEN_BUFFER], move[MOVE_BUFFER];
  for (;;) {
    if (*stop) {
      records->resize(first);
      out.ending = END_NONE;
      break;
    }
    out.ending = RuleEnding(pos, &out.result);
    if (out.ending != END_NONE) break;
    if (plies >= p.rules.maxPly) {
      out.ending = END_PLY_CAP;
      out.result = RESULT_DRAW;
      break;
    }
    const DataSearchResult s = SearchForData(pos, p.limits);
    // Only an aborted search answers nothing where a move exists.
    if (s.move == 0) {
      records->resize(first);
      out.ending = END_NONE;
      break;
    }
    const int verdict = KeepVerdict(pos, s, plies, p.skipPlies);
    if (verdict == KEEP) records->push_back(PackRecord(pos, s.score, plies));
    if (trace)
      fprintf(trace, "%s;%s;%d;%s\n", GetFen(pos, fen), MoveToCoord(s.move, move), s.score,
              KEEP_NAME[verdict]);
    const int whiteScore = pos->side == WHITE ? s.score : -s.score;
    out.ending = Adjudicate(&adj, p.rules, whiteScore, plies, &out.result);
    if (out.ending != END_NONE) break;
    MakeMove(pos, s.move);
    TrimHistory(pos);
    plies++;
  }
  out.plies = plies;
  for (size_t i = first; i < records->size(); i++) (*records)[i].result = (uint8_t)out.result;
  FreePosition(pos);
  return out;
}
