#include "search/classic/alphabeta.h"

#include <cassert>

#include "board/position.h"
#include "eval/classic/evalcache.h"
#include "eval/draw.h"
#include "movegen/movegen.h"
#include "search/classic/ordering.h"
#include "search/shared.h"
#include "search/poll.h"
#include "search/tt.h"
#include "movegen/movelist.h"

int ExtensionFor(Move m, bool givesCheck, int flags, int lastTo, int lastCaptured) {
  int e = givesCheck ? 12 : 0;
  int piece = MovePiece(m), to = MoveTo(m);
  if ((piece == WP && to >= A7 && to <= H7) || (piece == BP && to >= A2 && to <= H2)) e = 16;
  if (flags & FLAG_SINGLE_REPLY) e = 16;
  if (flags & FLAG_MATE_THREAT) e = 16;
  // Recapture of a piece (not a pawn) on the square of the last capture.
  if (to == lastTo && MoveCaptured(m) > BP && lastCaptured > BP && e < 8) e = 8;
  return e;
}

int ReductionFor(const SearchWorker* w, Move m, int extension, bool inCheck, bool givesCheck,
                 bool late) {
  if (!late || extension != 0 || inCheck || givesCheck || IsTactical(m)) return 0;
  return w->classic.history[MovePiece(m)][MoveTo(m)] <= REDUCTION_HISTORY_LIMIT ? ONE_PLY : 0;
}

bool RaiseAlpha(SearchWorker* w, Move m, int s, int depth, int ply, int beta, int* alpha, Move* best,
                int* bound) {
  *best = m;
  if (!MoveCaptured(m)) UpdateHistory(w, m, depth);
  UpdatePv(w, ply, m);
  *alpha = s;
  if (s >= beta) {
    if (!IsTactical(m)) UpdateKiller(w, m, ply);
    *bound = HASH_BETA;
    return true;
  }
  *bound = HASH_EXACT;
  return false;
}

// The steps every node below the root takes first: the count and the poll,
// the depth limit, the draws and the hash probe. True when the node ends
// there, with *score.
static inline bool EnterNode(SearchWorker* w, Position* pos, HashEntry* slot, int alpha, int beta, int depth,
                             int ply, bool afterNull, bool inCheck, Move* hashMove, int* flags,
                             int* score) {
  w->pvLength[ply] = 0;
  CountNode(w, false);
  *score = 0;
  if (ply >= MAX_PLY) return true;

  // Draws: no mating material, a repetition (not straight after a pass,
  // which repeats nothing), the fifty-move rule.
  if (IsMaterialDraw(pos)) return true;
  if (!afterNull && RepetitionCount(pos) >= 2) return true;
  // A mate on the move that reaches the hundredth half-move is still a mate.
  if (pos->fifty >= 100) {
    if (inCheck && !HasLegalMoveIn(pos, &w->lists[ply])) *score = ply - MATE;
    return true;
  }

  return ProbeSlot(slot, pos->hash, depth, alpha, beta, ply, hashMove, flags, score);
}

// A node at the horizon, not in check: after the first steps the capture
// search takes it over and counts it as its own. Kept apart from the
// full-width node, whose frame is much larger, since most nodes are these.
static int HorizonNode(SearchWorker* w, Position* pos, int alpha, int beta, int depth, int ply,
                       bool afterNull) {
  Move hashMove;
  int flags, score;
  if (EnterNode(w, pos, HashSlot(pos->hash), alpha, beta, depth, ply, afterNull, false, &hashMove,
                &flags, &score))
    return score;
  w->nodes--;
  return Quiesce(w, pos, alpha, beta, ply);
}

static int FullWidthNode(SearchWorker* w, Position* pos, int alpha, int beta, int depth, int ply, bool afterNull,
                         bool inCheck);

// A node in check is always searched full-width.
static inline int Node(SearchWorker* w, Position* pos, int alpha, int beta, int depth, int ply,
                       bool afterNull, bool inCheck) {
  if (!inCheck && depth <= 0) return HorizonNode(w, pos, alpha, beta, depth, ply, afterNull);
  return FullWidthNode(w, pos, alpha, beta, depth, ply, afterNull, inCheck);
}

int AlphaBeta(SearchWorker* w, Position* pos, int alpha, int beta, int depth, int ply,
              bool afterNull) {
  return Node(w, pos, alpha, beta, depth, ply, afterNull, InCheck(pos));
}

int AlphaBetaKnowingCheck(SearchWorker* w, Position* pos, int alpha, int beta, int depth, int ply,
                          bool afterNull, bool inCheck) {
  return Node(w, pos, alpha, beta, depth, ply, afterNull, inCheck);
}

static int FullWidthNode(SearchWorker* w, Position* pos, int alpha, int beta, int depth, int ply, bool afterNull,
                         bool inCheck) {
  Move hashMove = 0;
  int flags = 0, hashScore = 0;
  HashEntry* slot = HashSlot(pos->hash);
  if (EnterNode(w, pos, slot, alpha, beta, depth, ply, afterNull, inCheck, &hashMove, &flags,
                &hashScore))
    return hashScore;

  const int side = pos->side;

  Move last = pos->last_move;

  // Null move, with the mate-threat hint when passing loses at once.
  const bool nullAllowed =
      ply >= 2 && !afterNull && !inCheck && (pos->count[WR + side] || pos->count[WQ + side]);
  // The pass's slot loads while the evaluation runs.
  if (nullAllowed) PrefetchHash(pos->hash ^ SIDE_KEY);
  if (nullAllowed && EvaluateCached(&w->classic.evals, pos, alpha, beta) >= beta) {
    MakeNullMove(pos);
    int s = -Node(w, pos, -beta, -beta + 1, depth - 3 * ONE_PLY, ply + 1, true, InCheck(pos));
    UnmakeNullMove(pos);
    if (searchShared.stop != STOP_NONE) return alpha;
    if (s >= beta) return beta;
    if (s <= ply - (MATE - 2)) flags |= FLAG_MATE_THREAT;
  }

  int lastTo = last ? MoveTo(last) : NO_SQUARE;
  int lastCaptured = last ? MoveCaptured(last) : 0;

  MoveList* list = &w->lists[ply];
  GenerateAllInto(pos, list);
  ScoreMoves(w, list, hashMove, ply);

  int bound = HASH_ALPHA, searched = 0;
  Move best = 0;
  const int n = list->moveCount;  // only this node writes its list
  // Each move is chosen one turn ahead: the slot of the next child loads
  // while the current one is searched. Choosing changes nothing the
  // children see, so the order stays the same.
  Move next = 0;
  if (n > 0) {
    next = SelectNext(list, 0);
    PrefetchHash(KeyAfter(pos, next));
  }
  for (int i = 0; i < n; i++) {
    assert(ply < MAX_PLY);
    Move m = next;
    if (i + 1 < n) {
      next = SelectNext(list, i + 1);
      PrefetchHash(KeyAfter(pos, next));
    }
    if (!MakeMove(pos, m)) continue;
    bool givesCheck = InCheck(pos);

    // Extensions.
    int e = 0;
    if (ply <= w->rootDepth + 10) e = ExtensionFor(m, givesCheck, flags, lastTo, lastCaptured);

    // Late-move reduction of quiet moves with a poor history.
    int r = ReductionFor(w, m, e, inCheck, givesCheck, searched >= 3);

    int newDepth = depth + e - r - ONE_PLY;
    searched++;
    int s = -Node(w, pos, -beta, -alpha, newDepth, ply + 1, false, givesCheck);
    if (r && s > alpha && searchShared.stop == STOP_NONE)
      s = -Node(w, pos, -beta, -alpha, depth + e - ONE_PLY, ply + 1, false, givesCheck);
    UnmakeMove(pos);
    if (searchShared.stop != STOP_NONE) return alpha;

    if (s > alpha && RaiseAlpha(w, m, s, depth, ply, beta, &alpha, &best, &bound)) break;
  }

  if (inCheck && searched == 1 && alpha < beta) {
    flags |= FLAG_SINGLE_REPLY;
  } else if (searched == 0) {
    alpha = inCheck ? ply - MATE : 0;
  }

  StoreSlot(slot, pos->hash, depth, alpha, ply, flags, best, bound);
  return alpha;
}
