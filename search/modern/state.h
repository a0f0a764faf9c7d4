// The modern style's part of a search worker: its ordering tables, a stack
// entry per ply that a node passes to its children, what the earlier
// iterations said, the modern evaluation's caches, and the network's
// accumulators, one per ply.
#pragma once
#include "board/types.h"
#include "eval/modern/evalcache.h"
#include "eval/nnue/accumulator.h"

// A history value for a (piece, to) pair after the previous move.
typedef int16_t PieceToHistory[14][64];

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

struct ModernState {
  int16_t history[2][64][64];          // side, from, to
  Move counters[14][64];               // by the previous move's piece and to-square
  PieceToHistory contHistory[14][64];  // by the previous move's piece and to-square
  // The continuation tables written since they were last zeroed: a search
  // writes few of them, and zeroing all at every start cost more than it.
  uint8_t contWritten[14 * 64];  // by the table's place in contHistory
  ModernStack stack[MAX_PLY + STACK_BELOW_ROOT + 2];
  // Time: what the earlier iterations said.
  Move lastBest;
  int32_t lastScore;
  int32_t scoreChange;  // the last iteration's score less the one before
  int32_t stableIterations;
  ModernEvalCache evals;
  // The network: whether this search evaluates with it, its accumulators by
  // ply (entry 0 the root's; an array of their own, as the update walks them
  // by address), and its whole evaluations by position, which hold for the
  // net of hash netEvalsOf alone.
  bool useNet;
  NnueEntry nnue[MAX_PLY + 1];
  ModernEvalEntry netEvals[MODERN_EVAL_ENTRIES];
  uint64_t netEvalsOf;
};
