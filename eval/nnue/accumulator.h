// The accumulator: the hidden layer's two halves, built from a position or
// carried from the parent's by the few columns a move changes.
//
// In a search: one NnueEntry per ply. At make, before MakeMove,
//   PushNnueMove(&entries[ply + 1], pos, move)   (move 0 for a null move)
// records what the move changes and marks the entry stale; take-back needs
// nothing, the parent's entry being untouched. At evaluation,
//   UpdateAccumulator(net, entries, &entries[ply], pos)
// applies the recorded changes from the nearest entry below that is up to
// date, or refreshes from the position when none is. The root entry is
// refreshed once (RefreshEntry) or left stale to be refreshed on first use.
#pragma once
#include <cstdint>

#include "board/types.h"
#include "eval/nnue/arch.h"

struct Net;
struct Position;

// Indexed by perspective (WHITE, BLACK), not by side to move, so that a null
// move changes nothing here.
struct Accumulator {
  alignas(64) int16_t values[2][NNUE_HIDDEN];
};

// A piece put on or taken off a square.
struct FeatureChange {
  uint8_t piece, square;
};

// What one move changes: at most two pieces come and two go (castling).
struct NnueDelta {
  FeatureChange add[2], sub[2];
  uint8_t adds, subs;
};

struct NnueEntry {
  Accumulator acc;
  NnueDelta delta;  // from the entry below to this one
  bool ready;       // acc is up to date
};

// Both halves from scratch: the bias plus the column of every piece.
void RefreshAccumulator(const Net* net, const Position* pos, Accumulator* acc);

// The changes move m makes, read from the position before it; m = 0 is a
// null move, which changes nothing. Castling may leave king or rook on its
// square (Chess960), which then is neither taken off nor put on.
void RecordNnueMove(const Position* before, Move m, NnueDelta* delta);

// to = from with the changes applied to both halves; to may be from.
void ApplyNnueDelta(const Net* net, const Accumulator* from, const NnueDelta* delta, Accumulator* to);

inline void PushNnueMove(NnueEntry* next, const Position* before, Move m) {
  RecordNnueMove(before, m, &next->delta);
  next->ready = false;
}

inline void RefreshEntry(const Net* net, NnueEntry* e, const Position* pos) {
  RefreshAccumulator(net, pos, &e->acc);
  e->ready = true;
}

// Whether acc holds what a refresh of pos gives: the check, in the builds
// with assertions, that the lazy update never drifts from the position.
bool AccumulatorOk(const Net* net, const Accumulator* acc, const Position* pos);

// Brings entry `at` up to date for pos, the position it stands for; base is
// the lowest entry (the root), below which the walk never goes. Entries on
// the way are brought up too, for their other children.
const Accumulator* UpdateAccumulator(const Net* net, NnueEntry* base, NnueEntry* at,
                                     const Position* pos);
