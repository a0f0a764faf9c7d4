// The modern full-width node, its steps in order; the constants together
// at the top.
#include <cassert>

#include "board/givescheck.h"
#include "board/position.h"
#include "eval/draw.h"
#include "movegen/movegen.h"
#include "search/modern/evaluate.h"
#include "search/modern/search.h"
#include "search/modern/see.h"
#include "search/modern/table.h"
#include "search/shared.h"
#include "search/poll.h"

namespace {

const int RFP_DEPTH = 8;
const int RFP_MARGIN = 80;
const int RAZOR_DEPTH = 3;
const int RAZOR_MARGIN = 250;
const int NULL_MIN_DEPTH = 3;
const int FUTILITY_DEPTH = 8;
const int FUTILITY_BASE = 100;
const int FUTILITY_PER_PLY = 100;
const int LMP_DEPTH = 8;
const int SEE_QUIET_MARGIN = 60;
const int SEE_CAPTURE_MARGIN = 30;
const int HISTORY_REDUCTION_DIVISOR = 8192;
const int MAX_QUIETS = 64;
const int SINGULAR_DEPTH = 8;
const int SINGULAR_MARGIN_PER_PLY = 2;

bool HasPieces(const Position* pos, int side) {
  const Bitboard* bb = pos->bitboards;
  return (bb[WN | side] | bb[WB | side] | bb[WR | side] | bb[WQ | side]) != 0;
}

// The late moves searched at a depth before the rest of the quiet ones are skipped.
int LateMoveCount(int depth, bool improving) {
  return improving ? 3 + depth * depth : (3 + depth * depth) / 2;
}

// Only the captures, promotions and checks after entry from stay: the rest
// of the node selects among fewer entries.
void KeepTacticsAndChecks(Position* pos, const CheckSquares* cs, MoveList* list, int from) {
  int kept = from;
  for (int j = from; j < list->moveCount; j++) {
    const Move m = list->entries[j].move;
    if (IsTactical(m) || GivesCheck(pos, cs, m)) list->entries[kept++] = list->entries[j];
  }
  list->moveCount = kept;
}

}  // namespace

int ModernSearch(SearchWorker* w, Position* pos, ModernStack* ss, int alpha, int beta, int depth,
                 bool pvNode, bool cutNode) {
  const int ply = ss->ply;
  // Step 1. The horizon: the capture search.
  if (depth <= 0) return ModernQuiesce(w, pos, ss, alpha, beta, pvNode);
  const bool inCheck = ss->inCheck;
  assert(inCheck == InCheck(pos));

  // Step 2. The count, the stop and the deepest ply.
  w->pvLength[ply] = 0;
  CountNode(w, false);
  if (ply > w->selDepth) w->selDepth = ply;
  if (searchShared.stop != STOP_NONE) return 0;
  if (ply >= MAX_PLY - 1) return inCheck ? 0 : ModernStaticEval(w, pos, ply);

  // The slot loads while the draws are looked at and the position evaluated.
  PrefetchHash(pos->hash);
  PrefetchModernEval(w, pos);
  // Step 3. Draws, then mate-distance pruning. A mate on the hundredth
  // half-move still counts as one.
  if (pos->fifty >= 100) return inCheck && !HasLegalMoveIn(pos, &w->lists[ply]) ? ply - MATE : 0;
  if (IsMaterialDraw(pos) || ((ss - 1)->move && RepetitionCount(pos) >= 2)) return 0;
  if (alpha < ply - MATE) alpha = ply - MATE;
  if (beta > MATE - ply - 1) beta = MATE - ply - 1;
  if (alpha >= beta) return alpha;

  // Step 4. The static score. It does not depend on the table: computed
  // before the probe, it hides the wait for the slot.
  const int staticEval = inCheck ? NO_EVAL : ModernStaticEval(w, pos, ply);

  // Step 5. The table; a singular test, which leaves out the table's move,
  // reads none.
  const Move excluded = ss->excluded;
  TableHit hit = {};
  const bool found = !excluded && ModernProbe(pos->hash, ply, &hit);
  const Move ttMove = found ? hit.move : 0;
  if (found && !pvNode && hit.depth >= depth * ONE_PLY && HitCuts(hit, alpha, beta))
    return hit.score;

  // Step 6. The evaluation the pruning uses, and "improving".
  int eval = NO_EVAL;
  bool improving = false;
  if (!inCheck) {
    eval = staticEval;
    // The table's bound is a better guess than the static score when it points the right way.
    if (found && hit.score > -MATE_BOUND && hit.score < MATE_BOUND &&
        (hit.bound == HASH_EXACT || (hit.bound == HASH_BETA) == (hit.score > eval)))
      eval = hit.score;
    improving = (ss - 2)->staticEval != NO_EVAL && eval > (ss - 2)->staticEval;
  }
  ss->staticEval = inCheck ? NO_EVAL : eval;
  (ss + 1)->killers[0] = (ss + 1)->killers[1] = 0;

  if (!pvNode && !inCheck && !excluded) {
    // Step 7. Reverse futility pruning; not when beta is a mate against the
    // side to move, which a static score would dismiss unseen.
    if (depth <= RFP_DEPTH && eval - RFP_MARGIN * (depth - improving) >= beta && eval < MATE_BOUND &&
        beta > -MATE_BOUND)
      return eval;
    // Step 8. Razoring; not under a mate bound, which no capture search reaches.
    if (depth <= RAZOR_DEPTH && eval + RAZOR_MARGIN * depth <= alpha && alpha < MATE_BOUND) {
      int s = ModernQuiesce(w, pos, ss, alpha, alpha + 1, false);
      if (s <= alpha) return s;
    }
    // Step 9. Null move pruning, never twice in a row and not without
    // pieces (zugzwang).
    if (depth >= NULL_MIN_DEPTH && eval >= beta && (ss - 1)->move != 0 && HasPieces(pos, pos->side) &&
        beta > -MATE_BOUND) {
      int r = 3 + depth / 3 + ((eval - beta) / 200 < 3 ? (eval - beta) / 200 : 3);
      ss->move = 0;
      ss->cont = nullptr;
      PushModernMove(w, ply, pos, 0);
      MakeNullMove(pos);
      (ss + 1)->inCheck = false;  // a pass gives no check
      int s = -ModernSearch(w, pos, ss + 1, -beta, -beta + 1, depth - r, false, !cutNode);
      UnmakeNullMove(pos);
      if (searchShared.stop != STOP_NONE) return 0;
      if (s >= beta) return s >= MATE_BOUND ? beta : s;
    }
  }

  // Step 10. Internal iterative reduction: without a table move the node
  // is a guess.
  if (depth >= 4 && !ttMove && !excluded) depth--;

  // Step 11. Singular extension: the table's move is extended when every other move
  // falls well short of its score at a reduced depth. When another clears
  // beta too, the node fails high on that alone. Searched before this
  // node's list is made, as the test uses the same list.
  int singular = 0;
  if (depth >= SINGULAR_DEPTH && ttMove && !excluded && hit.bound != HASH_ALPHA &&
      hit.depth >= (depth - 3) * ONE_PLY && hit.score > -MATE_BOUND && hit.score < MATE_BOUND &&
      ply < 2 * w->rootDepth) {
    const int singularBeta = hit.score - SINGULAR_MARGIN_PER_PLY * depth;
    ss->excluded = ttMove;
    const int s = ModernSearch(w, pos, ss, singularBeta - 1, singularBeta, (depth - 1) / 2, false, cutNode);
    ss->excluded = 0;
    if (searchShared.stop != STOP_NONE) return 0;
    if (s < singularBeta) singular = 1;
    else if (singularBeta >= beta) return singularBeta;
  }

  // Step 12. The moves, ordered.
  MoveList* list = &w->lists[ply];
  GenerateAllInto(pos, list);
  ScoreModernMoves(w, pos, ss, list, ttMove);

  const int oldAlpha = alpha;
  int best = -MATE, legal = 0, quietCount = 0;
  Move bestMove = 0;
  Move quiets[MAX_QUIETS];
  bool checksOnly = false;
  for (int i = 0; i < list->moveCount; i++) {
    const Move m = SelectModernMove(list, i);
    if (m == excluded) continue;
    const bool quiet = !IsTactical(m);
    const int hist = quiet ? QuietHistory(w, pos, ss, m) : 0;
    const bool badCapture = !quiet && m != ttMove && list->entries[i].value < 0;

    // Step 13. Late-move, futility and exchange pruning of moves that can
    // hardly matter, once a line short of mate is found. Quiet checks stay:
    // a check may mate, which neither the count nor a margin foresees.
    if (best > -MATE_BOUND && !inCheck) {
      // Futility stops short of a mate bound: no margin reaches it.
      if (quiet && !checksOnly &&
          ((depth <= LMP_DEPTH && legal >= LateMoveCount(depth, improving)) ||
           (depth <= FUTILITY_DEPTH && alpha < MATE_BOUND &&
            eval + FUTILITY_BASE + FUTILITY_PER_PLY * depth <= alpha))) {
        checksOnly = true;
        CheckSquares cs;
        FindCheckSquares(pos, &cs);
        KeepTacticsAndChecks(pos, &cs, list, i + 1);
        if (!GivesCheck(pos, &cs, m)) continue;
      }
      const int margin = quiet ? -SEE_QUIET_MARGIN * depth : -SEE_CAPTURE_MARGIN * depth * depth;
      if (depth <= FUTILITY_DEPTH && !SeeAtLeast(pos, m, margin)) continue;
    }

    // Step 14. The move made, and the extensions.
    PushModernMove(w, ply, pos, m);
    if (!MakeMove(pos, m)) continue;
    legal++;
    ss->move = m;
    ss->cont = &w->modern.contHistory[MovePiece(m)][MoveTo(m)];
    PrefetchHash(pos->hash);
    PrefetchModernEval(w, pos);
    const bool givesCheck = InCheck(pos);
    (ss + 1)->inCheck = givesCheck;
    // Check extension, held back far beyond the iteration's depth.
    int newDepth = depth - 1 + ((givesCheck && ply < 2 * w->rootDepth) || (m == ttMove && singular));

    // Step 15. The first move with the node's window; the others reduced
    // when late, with a zero window, and again in full when they beat alpha.
    int s;
    if (legal == 1) {
      s = -ModernSearch(w, pos, ss + 1, -beta, -alpha, newDepth, pvNode, false);
    } else {
      // Late-move reduction, adjusted by history, then the zero window.
      int r = 0;
      if (depth >= 3 && legal > 1 + pvNode && (quiet || badCapture || cutNode)) {
        r = LateMoveReduction(depth, legal);
        r += !pvNode + cutNode - improving;
        if (quiet) r -= hist / HISTORY_REDUCTION_DIVISOR;
        if (givesCheck) r--;
        if (m == ss->killers[0] || m == ss->killers[1]) r--;
        if (r > newDepth - 1) r = newDepth - 1;
        if (r < 0) r = 0;
      }
      s = -ModernSearch(w, pos, ss + 1, -alpha - 1, -alpha, newDepth - r, false, true);
      if (s > alpha && r > 0)
        s = -ModernSearch(w, pos, ss + 1, -alpha - 1, -alpha, newDepth, false, !cutNode);
      if (s > alpha && s < beta && pvNode)
        s = -ModernSearch(w, pos, ss + 1, -beta, -alpha, newDepth, true, false);
    }
    UnmakeMove(pos);
    if (searchShared.stop != STOP_NONE) return 0;

    // Step 16. A better move: the line, and on a cutoff the histories.
    if (quiet && quietCount < MAX_QUIETS) quiets[quietCount++] = m;
    if (s > best) {
      best = s;
      if (s > alpha) {
        bestMove = m;
        alpha = s;
        if (pvNode) UpdatePv(w, ply, m);
        if (s >= beta) {
          if (quiet) UpdateQuietStats(w, pos, ss, m, quiets, quietCount, depth);
          break;
        }
      }
    }
  }

  // Step 17. Mate or stalemate, the singular test's answer, the table.
  // Without the excluded move a node with nothing legal is no mate.
  if (legal == 0) return excluded ? alpha : inCheck ? ply - MATE : 0;
  if (excluded) return best;

  const int bound = best >= beta ? HASH_BETA : alpha > oldAlpha ? HASH_EXACT : HASH_ALPHA;
  ModernStore(pos->hash, depth * ONE_PLY, best, ply, bestMove, bound);
  return best;
}
