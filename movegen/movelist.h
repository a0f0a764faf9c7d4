// The per-ply move lists shared by index: ply p of the search uses list p,
// the front-end list 0, notation NOTATION_LIST, perft the list of its depth.
#pragma once
#include "board/types.h"

const int MOVE_LISTS = 66;
// The last list, which no search level reaches: SAN, and the check of moves
// read from outside, may run while a search holds the others.
const int NOTATION_LIST = MOVE_LISTS - 1;
// A side can have at most 64 pieces with at most 27 targets each (a queen;
// a pawn has at most 12 moves plus one en passant), plus two castlings:
// 64 * 27 + 2 = 1730 moves, so this capacity can never be exceeded.
const int MOVE_LIST_CAPACITY = 2048;

struct MoveEntry {
  Move move;
  int32_t value;
};

struct MoveList {
  int32_t moveCount;
  MoveEntry* entries;
};

extern MoveList moveLists[MOVE_LISTS];

void AllocMoveLists();
