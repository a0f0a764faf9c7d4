// Precomputed geometry of the board: neighbours, single-square sets, attack
// sets on the empty board, between sets, distances and pawn spans.
// InitBitboards fills the computed tables once at start-up.
#pragma once
#include "board/types.h"
#include "board/sliders.h"

// Direction indices into NEXT_SQUARE: the eight steps counter-clockwise from
// east, then the eight knight jumps likewise.
enum {
  DIR_EAST, DIR_NORTH_EAST, DIR_NORTH, DIR_NORTH_WEST,
  DIR_WEST, DIR_SOUTH_WEST, DIR_SOUTH, DIR_SOUTH_EAST
};

extern const uint8_t NEXT_SQUARE[16][64];
extern const uint8_t FLIP[64];

extern Bitboard BB_SINGLE[64];
extern Bitboard BB_NOT_SINGLE[64];
extern Bitboard BB_NORTH[64];
extern Bitboard BB_SOUTH[64];
extern Bitboard BB_PAWN_ATTACKS[2][64];
extern Bitboard BB_KNIGHT_ATTACKS[64];
extern Bitboard BB_KING_ATTACKS[64];
extern Bitboard BB_BISHOP_ATTACKS[64];
extern Bitboard BB_ROOK_ATTACKS[64];
extern Bitboard BB_QUEEN_ATTACKS[64];
extern Bitboard BB_BETWEEN[64][64];
// The squares from s (excluded) to the edge in each of the eight step directions.
extern Bitboard BB_RAY[8][64];
extern int DISTANCE[64][64];
extern Bitboard BB_PAWN_SQUARE[2][64];

void InitBitboards();
