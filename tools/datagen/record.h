// The training record: one position with its search score and its game's
// result, 32 bytes, the layout the trainer reads (doc/nnue-training.md).
#pragma once
#include <cstddef>
#include <cstdint>

struct Position;

// Game results from white's view, as the record stores them.
enum { RESULT_BLACK_WINS = 0, RESULT_DRAW = 1, RESULT_WHITE_WINS = 2 };

// All fields little-endian. occ has bit s for engine square s (A8 = 0), not
// the engine's own bit order; pieces holds the codes of the occupied squares
// in increasing square order, two a byte, the first in the low nibble.
struct DataRecord {
  uint64_t occ;
  uint8_t pieces[16];
  int16_t score;  // centipawns, side to move's view
  uint8_t result;
  uint8_t stm;
  uint16_t ply;
  uint16_t reserved;
};

static_assert(sizeof(DataRecord) == 32, "the file format is 32 bytes a record");
static_assert(offsetof(DataRecord, score) == 24 && offsetof(DataRecord, ply) == 28,
              "the fields sit where the trainer reads them");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are written as they lie in memory");

// The record of pos (at most 32 pieces) with the mover's score and the game
// ply; the result is set when the game ends.
DataRecord PackRecord(const Position* pos, int score, int ply);
// Sets pos to the record's placement and side to move (no castling, no en
// passant). False, pos unspecified, for a record no position can have:
// more than 32 pieces, an unknown piece code, codes past the occupied
// squares, or not one king a side.
bool UnpackRecord(const DataRecord& r, Position* pos);
