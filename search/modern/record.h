// What one modern search thread writes, the shared main table aside: its
// move lists, ordering tables, principal variation and counters, with a
// stack entry per ply that a node passes to its children.
#pragma once
#include "board/types.h"
#include "movegen/movelist.h"

struct EvalCache;
struct SearchThread;

// A history value for a (piece, to) pair after the previous move.
typedef int16_t PieceToHistory[14][64];

struct ModernEvalCache;

struct ModernStack {
  int32_t staticEval;  // NO_EVAL when in check
  Move move;           // the move made from this ply (0: a null move)
  Move killers[2];
  PieceToHistory* cont;  // the continuation table the move made here selects
  Move excluded;         // the move a singular test searches without
  int32_t ply;
  bool inCheck;  // the side to move here: the parent knows it from its move and sets it
};

// The stack reaches a few entries above the root so that (ss - 2) is always valid.
const int STACK_BELOW_ROOT = 4;
const int NO_EVAL = -32000;

struct ModernThread {
  SearchThread* owner;  // the thread's shared-style record: root lines, row 0 of its PV
  EvalCache* evals;     // the owner's
  ModernEvalCache* meval;  // the modern evaluation's caches, the thread's own
  MoveList lists[MAX_PLY + 1];
  MoveEntry entries[MAX_PLY + 1][MOVE_LIST_CAPACITY];
  int16_t history[2][64][64];          // side, from, to
  Move counters[14][64];               // by the previous move's piece and to-square
  PieceToHistory contHistory[14][64];  // by the previous move's piece and to-square
  // The continuation tables written since they were last zeroed: a search
  // writes few of them, and zeroing all at every start cost more than it.
  uint8_t contWritten[14 * 64];  // by the table's place in contHistory
  ModernStack stack[MAX_PLY + STACK_BELOW_ROOT + 2];
  Move pv[MAX_PLY + 1][MAX_PLY + 1];
  int32_t pvLength[MAX_PLY + 1];
  int64_t nodes, qnodes;
  int32_t rootDepth;  // the iteration's depth in plies
  int32_t selDepth;
  // Time: what the earlier iterations said.
  Move lastBest;
  int32_t lastScore;
  int32_t scoreChange;  // the last iteration's score less the one before
  int32_t stableIterations;
};
