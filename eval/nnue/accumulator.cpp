/*
 * Keeps the hidden layer's sums in step with the board, either summed anew from every piece or
 * carried from an earlier entry by added and subtracted weight columns. RecordNnueMove notes a
 * move's piece changes while the old position is still at hand; UpdateAccumulator later finds a
 * ready entry and replays the deltas from there. Both routes end in UpdateColumns and must agree
 * exactly, which AccumulatorOk tests.
 */
#include "eval/nnue/accumulator.h"

#include <cstring>

#include "board/position.h"
#include "eval/nnue/net.h"
#include "eval/nnue/simd.h"

static inline const int16_t* Column(const Net* net, int p, int piece, int sq) {
  return net->ftWeights + (size_t)FeatureIndex(p, piece, sq) * NNUE_HIDDEN;
}

void RefreshAccumulator(const Net* net, const Position* pos, Accumulator* acc) {
  // A board may hold any number of pieces, up to one per square.
  const int16_t* columns[64];
  for (int p = WHITE; p <= BLACK; p++) {
    int n = 0;
    // These two boards together must cover every occupied square, or a piece would be left out of
    // the sums.
    Bitboard all = pos->bitboards[14] | pos->bitboards[15];
    while (all) {
      const int sq = PopSquare(all);
      columns[n++] = Column(net, p, pos->board[sq], sq);
    }
    UpdateColumns(acc->values[p], net->ftBias, columns, n, nullptr, 0);
  }
}

bool AccumulatorOk(const Net* net, const Accumulator* acc, const Position* pos) {
  Accumulator fresh;
  RefreshAccumulator(net, pos, &fresh);
  return memcmp(fresh.values, acc->values, sizeof fresh.values) == 0;
}

static inline void Add(NnueDelta* d, int piece, int sq) { d->add[d->adds++] = {(uint8_t)piece, (uint8_t)sq}; }
static inline void Sub(NnueDelta* d, int piece, int sq) { d->sub[d->subs++] = {(uint8_t)piece, (uint8_t)sq}; }

void RecordNnueMove(const Position* before, Move m, NnueDelta* d) {
  d->adds = d->subs = 0;
  if (m == 0) return;
  const int from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const int captured = MoveCaptured(m), promotion = MovePromotion(m);
  if (IsCastle(m)) {
    // As MakeMove castles: king to `to`, rook beside it on the inner side.
    const int c = Color(piece), rook = CastleRook(m);
    // King to g (column 6) puts the rook on f, one less; king to c puts it on d, one more.
    const int rookTo = to + (Col(to) == 6 ? -1 : 1);
    if (from != to) {
      Sub(d, piece, from);
      Add(d, piece, to);
    }
    if (rook != rookTo) {
      Sub(d, WR | c, rook);
      Add(d, WR | c, rookTo);
    }
    return;
  }
  Sub(d, piece, from);
  Add(d, promotion ? promotion : piece, to);
  if (captured) {
    // En passant takes the pawn behind the square moved to.
    const bool enPassant = Kind(piece) == PAWN && to == before->ep;
    // Rows count down from white's far side, so a white pawn capturing en passant on 20 removes
    // the pawn on 28.
    Sub(d, captured, enPassant ? (Color(piece) == WHITE ? to + 8 : to - 8) : to);
  }
}

void ApplyNnueDelta(const Net* net, const Accumulator* from, const NnueDelta* d, Accumulator* to) {
  for (int p = WHITE; p <= BLACK; p++) {
    const int16_t* add[2];
    const int16_t* sub[2];
    for (int k = 0; k < d->adds; k++) add[k] = Column(net, p, d->add[k].piece, d->add[k].square);
    for (int k = 0; k < d->subs; k++) sub[k] = Column(net, p, d->sub[k].piece, d->sub[k].square);
    UpdateColumns(to->values[p], from->values[p], add, d->adds, sub, d->subs);
  }
}

const Accumulator* UpdateAccumulator(const Net* net, NnueEntry* base, NnueEntry* at,
                                     const Position* pos) {
  NnueEntry* e = at;
  while (!e->ready && e > base) e--;
  // Only `at` is refreshed, since pos describes no other entry; those below stay stale.
  if (!e->ready) {
    RefreshEntry(net, at, pos);
    return &at->acc;
  }
  // With entry 4 ready and `at` at 7, this applies deltas 5, 6 and 7 in turn.
  for (; e < at; e++) {
    ApplyNnueDelta(net, &e->acc, &(e + 1)->delta, &(e + 1)->acc);
    (e + 1)->ready = true;
  }
  return &at->acc;
}
