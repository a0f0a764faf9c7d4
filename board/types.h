// The engine's vocabulary: squares, colours, piece codes, the move word and
// the bitboard, with the bit operations everything else leans on.
#pragma once
#include <cstdint>

typedef uint64_t Bitboard;
typedef uint32_t Move;

// Squares: rank 8 first, file a first within a rank. 64 means "no square".
enum {
  A8, B8, C8, D8, E8, F8, G8, H8,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A1, B1, C1, D1, E1, F1, G1, H1,
  NO_SQUARE
};

enum { WHITE = 0, BLACK = 1 };

// Piece codes: the low bit is the colour; code 1 is never used.
enum {
  NOPIECE = 0,
  WP = 2, BP = 3, WN = 4, BN = 5, WB = 6, BB = 7,
  WR = 8, BR = 9, WQ = 10, BQ = 11, WK = 12, BK = 13
};
enum { PAWN = 2, KNIGHT = 4, BISHOP = 6, ROOK = 8, QUEEN = 10, KING = 12 };

const int MAX_PLY = 64;

extern const int VALUE[14];
extern const char* const SQUARE_NAME[64];

inline int Row(int sq) { return sq >> 3; }
inline int Col(int sq) { return sq & 7; }
inline int Color(int piece) { return piece & 1; }
inline int Kind(int piece) { return piece & ~1; }

// The move word:
//   bits  0- 3  promotion piece (0 when none)
//   bits  4- 7  captured piece (0 when none; the pawn for en passant)
//   bits  8-11  moving piece (the pawn for a promotion)
//   bits 12-17  to square
//   bits 18-23  from square
//   bits 24-29  castling: the rook's start square (0 otherwise)
//   bit  30     castling
//   bit  31     always 0
// Castling is the king's move to its g- or c-file square (the same square
// when it does not move), flagged, with the rook's square beside it: the
// form every start of Chess960 needs, and for standard chess the king's
// two-square move with two more bits. En passant is a pawn move to the
// en-passant square. The word 0 is no move.
inline Move MakeMoveWord(int from, int to, int piece, int captured, int promotion) {
  return (Move)((from << 18) | (to << 12) | (piece << 8) | (captured << 4) | promotion);
}
const Move CASTLE_FLAG = 1u << 30;
inline Move MakeCastleWord(int king, int to, int rook, int piece) {
  return MakeMoveWord(king, to, piece, 0, 0) | ((Move)rook << 24) | CASTLE_FLAG;
}
inline bool IsCastle(Move m) { return (m & CASTLE_FLAG) != 0; }
inline int CastleRook(Move m) { return (m >> 24) & 63; }
inline int MoveFrom(Move m) { return (m >> 18) & 63; }
inline int MoveTo(Move m) { return (m >> 12) & 63; }
inline int MovePiece(Move m) { return (m >> 8) & 15; }
inline int MoveCaptured(Move m) { return (m >> 4) & 15; }
inline int MovePromotion(Move m) { return m & 15; }
// Captures and promotions have a nonzero low byte.
inline bool IsTactical(Move m) { return (m & 0xFF) != 0; }

// Square s is bit 63 - s: A8 is the top bit, H1 bit 0.

// Square of the lowest set bit (the highest-numbered square), 64 when empty.
// The builtin is a plain bit scan on every x86-64.
inline int FirstSquare(Bitboard b) {
  return b ? 63 ^ __builtin_ctzll(b) : 64;
}

// Sets are walked from the highest square number down: H1, G1, ..., A8.
inline int PopSquare(Bitboard& b) {
  int sq = FirstSquare(b);
  b &= b - 1;
  return sq;
}

// The lowest set bit's index (63 ^ square), cleared from b; b not empty. For
// tables indexed by the bit, as the evaluation's are. The builtin's int
// result would be sign-extended before each table it indexes; the scan itself
// fills the whole register. Written as tzcnt's encoding, which processors
// without it run as bsf: the same for a set that is not empty.
inline uint64_t PopBit(Bitboard& b) {
  uint64_t i;
  __asm__("rep bsfq %1, %0" : "=r"(i) : "r"(b));
  b &= b - 1;
  return i;
}

// Square of the highest set bit (the lowest-numbered square); b not empty.
inline int LastSquare(Bitboard b) { return __builtin_clzll(b); }

// The builtin is one instruction only where the machine has it; elsewhere it
// is a library call, slower than the folding below.
inline int PopCount(Bitboard b) {
#ifdef __POPCNT__
  return __builtin_popcountll(b);
#else
  if (b == 0) return 0;  // many of the sets counted are empty
  b = b - ((b >> 1) & 0x5555555555555555ULL);
  b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
  b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return (int)((b * 0x0101010101010101ULL) >> 56);
#endif
}

// One-step shifts of a whole set, without wrapping between files a and h.
const Bitboard NOT_FILE_A = 0x7F7F7F7F7F7F7F7FULL;  // also "not file h" after a left shift
inline Bitboard ShiftNorth(Bitboard b) { return b << 8; }
inline Bitboard ShiftSouth(Bitboard b) { return b >> 8; }
inline Bitboard ShiftEast(Bitboard b) { return (b >> 1) & NOT_FILE_A; }
inline Bitboard ShiftWest(Bitboard b) { return (b & NOT_FILE_A) << 1; }
