// The position record, its hash keys and the random generator behind them.
// Chief header of the board: it pulls in every board service.
#pragma once
#include "board/types.h"
#include "board/bitboard.h"

const int MAX_UNDO = 602;

struct UndoEntry {
  uint8_t castling;
  uint8_t ep;
  uint8_t epkey;
  int32_t fifty;
  uint64_t hash;
  uint64_t pawnhash;
  Move move;
};

// Castling bits: rights in the low nibble, "has castled" in the high one.
enum {
  CASTLE_WK = 1, CASTLE_WQ = 2, CASTLE_BK = 4, CASTLE_BQ = 8,
  CASTLED_WK = 0x10, CASTLED_WQ = 0x20, CASTLED_BK = 0x40, CASTLED_BQ = 0x80
};

// Plain data: copying the bytes copies the position, history included.
struct Position {
  Bitboard bitboards[16];  // per piece code; [0] empty squares; [14 + colour] all of a colour
  uint8_t board[64];
  // What a history entry keeps, side by side in the entry's own order, so
  // that saving and restoring them are one wide copy each.
  uint8_t castling;
  uint8_t ep;
  uint8_t epkey;  // the en-passant file + 1 while the key holds it, else 0
  int32_t fifty;
  uint64_t hash;
  uint64_t pawnhash;  // the pawns alone, for the pawn-structure cache
  int32_t count[14];
  uint8_t king[2];
  Move last_move;
  int32_t material[2];
  uint8_t opp;
  int32_t ply;
  uint8_t side;
  UndoEntry undo[MAX_UNDO];
  int32_t undo_count;
  // Where castling starts, set with the rights (SetCastling) and fixed for
  // the game (after the history, so that the fields before keep their
  // places); per right, in the order of the rights bits.
  uint8_t castleRook[4];   // the rook's square, 64 without the right
  Move castleMove[4];      // the move word, 0 without the right
  Bitboard castleEmpty[4]; // the squares king and rook cross or reach, themselves aside
  uint8_t castleMask[64];  // the rights a move from or to the square keeps
};

// Piece-major: the keys of one piece code lie together, as make and
// take-back read them. PAWN_KEY is HASH_KEY for the pawn codes and 0 for
// every other piece, so that the pawn key follows any move without a test.
extern uint64_t HASH_KEY[14][64];
extern uint64_t PAWN_KEY[14][64];
extern uint64_t SIDE_KEY;
// By the castling rights (low nibble of the castling byte).
extern uint64_t CASTLE_KEY[16];
// By epkey: [0] is 0, [1 + file] the file's key.
extern uint64_t EP_KEY[9];

void RandSeed();
uint64_t Rand64();
void InitHashKeys();

// True when the side to move can really take en passant: a pawn of its own
// attacks the square and the capture leaves its king safe.
bool EpCapturePossible(const Position* pos);
// The key and the pawn key of pos from its board, side, rights and
// en-passant square; sets epkey to match.
void SetKeys(Position* pos);

Position* NewPosition();
void FreePosition(Position* pos);
void ClearPosition(Position* pos);
void CopyPosition(Position* dst, const Position* src);

#include "board/castling.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/attacks.h"
#include "board/notation.h"
