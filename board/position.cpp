/*
 * Creates, resets and copies positions, and fills the hash keys from a small seeded generator.
 * InitHashKeys reseeds before drawing, so the keys come out the same each time; changing the
 * number or order of draws changes them.
 */
#include "board/position.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "shell/require.h"

uint64_t HASH_KEY[14][64];
uint64_t SIDE_KEY;

static uint32_t randState;

void RandSeed() { randState = 42; }

uint32_t Rand32() {
  randState = randState * 1664525u + 1013904223u;
  return randState;
}

uint64_t Rand64() {
  uint64_t x = 0;
  // Five shifts of 16 push the first draw out of the word entirely; the later four overlap by
  // half.
  for (int i = 0; i < 5; i++) x = (x << 16) ^ Rand32();
  return x;
}

void InitHashKeys() {
  RandSeed();
  for (int s = 0; s < 64; s++)
    for (int p = 0; p < 14; p++) {
      uint64_t x = Rand64();
      // Only pawns touch the high half, which makes it the pawn-structure key.
      if (p != WP && p != BP) x &= 0xFFFFFFFFULL;
      HASH_KEY[p][s] = x;
    }
  // Confined to the low half, so the side to move leaves the pawn key unchanged.
  SIDE_KEY = Rand64() & 0xFFFFFFFFULL;
}

Position* NewPosition() {
  Position* pos = (Position*)calloc(1, sizeof(Position));
  REQUIRE(pos != NULL);
  ClearPosition(pos);
  return pos;
}

void FreePosition(Position* pos) { free(pos); }

void ClearPosition(Position* pos) {
  assert(pos != NULL);
  pos->ep = 64;
  pos->castling = 0;
  pos->fifty = 0;
  pos->hash = 0;
  pos->king[0] = pos->king[1] = 0;
  pos->last_move = 0;
  pos->material[0] = pos->material[1] = 0;
  pos->opp = BLACK;
  pos->ply = 0;
  pos->side = WHITE;
  // The undo entries themselves keep their old contents; only the count is reset.
  pos->undo_count = 0;
  memset(pos->board, NOPIECE, sizeof pos->board);
  for (int i = 0; i < 16; i++) pos->bitboards[i] = 0;
  pos->bitboards[NOPIECE] = ~0ULL;
  for (int i = 0; i < 14; i++) pos->count[i] = 0;
}

void CopyPosition(Position* dst, const Position* src) { memcpy(dst, src, sizeof(Position)); }
