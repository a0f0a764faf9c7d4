/*
 * Fills the random key tables, works out a position's hash and pawn hash from the board, and
 * allocates, clears and copies positions. InitHashKeys has to run before SetKeys or a move touches
 * a key, because the move code updates hashes by XOR with these same tables. SetKeys and the end
 * of a move both ask EpCapturePossible whether the en-passant file belongs in the key.
 */
#include "board/position.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "board/sliders.h"
#include "shell/require.h"

uint64_t HASH_KEY[14][64];
uint64_t PAWN_KEY[14][64];
uint64_t SIDE_KEY;
uint64_t CASTLE_KEY[16];
uint64_t EP_KEY[9];

static uint64_t randState;

// A fixed seed gives the same keys in every run.
void RandSeed() { randState = 0x5D588B656C078965ULL; }

// SplitMix64: every output bit, the low ones included, is well mixed, unlike
// a linear congruential generator's low bits with their short periods.
uint64_t Rand64() {
  uint64_t z = (randState += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void InitHashKeys() {
  RandSeed();
  for (int p = 0; p < 14; p++)
    for (int s = 0; s < 64; s++) {
      // Codes 0 and 1 are no piece: their keys are never used.
      HASH_KEY[p][s] = p >= WP ? Rand64() : 0;
      // Pawn entries equal those of HASH_KEY; plain pawn moves rely on this and update pawnhash
      // from HASH_KEY.
      PAWN_KEY[p][s] = p == WP || p == BP ? HASH_KEY[p][s] : 0;
    }
  SIDE_KEY = Rand64();
  uint64_t right[4];
  for (uint64_t& r : right) r = Rand64();
  for (int mask = 0; mask < 16; mask++) {
    // Each mask is the XOR of its rights' keys: mask 5 gives right[0] ^ right[2], and mask 0
    // leaves the hash alone.
    CASTLE_KEY[mask] = 0;
    for (int i = 0; i < 4; i++)
      if (mask & (1 << i)) CASTLE_KEY[mask] ^= right[i];
  }
  // Zero lets an epkey of 0 be XORed in without a test.
  EP_KEY[0] = 0;
  for (int f = 1; f <= 8; f++) EP_KEY[f] = Rand64();
}

// Tries each capture on a changed occupancy, without touching pos. With White to move and ep 20,
// the victim stands on 28 and takers on 27 or 29.
bool EpCapturePossible(const Position* pos) {
  const int e = pos->ep;
  if (e >= 64) return false;
  const int s = pos->side, o = 1 - s;
  const Bitboard* bb = pos->bitboards;
  // The pawn that has just passed over e stands one step beyond it.
  const int victim = s == WHITE ? e + 8 : e - 8;
  if (victim < 0 || victim > 63 || pos->board[victim] != (WP | o) || pos->board[e] != NOPIECE) return false;
  Bitboard takers = BB_PAWN_ATTACKS[o][e] & bb[WP | s];
  const int k = pos->king[s];
  // With no king on its recorded square, there is no check to test for.
  if (pos->board[k] != (WK | s)) return takers != 0;
  while (takers) {
    const int from = PopSquare(takers);
    const Bitboard occupied = (~bb[NOPIECE] ^ BB_SINGLE[from] ^ BB_SINGLE[victim]) | BB_SINGLE[e];
    const Bitboard queens = bb[WQ | o];
    if (BishopAttacks(k, occupied) & (bb[WB | o] | queens)) continue;
    if (RookAttacks(k, occupied) & (bb[WR | o] | queens)) continue;
    if (BB_KNIGHT_ATTACKS[k] & bb[WN | o]) continue;
    // The victim is still in the pawn bitboard, so its own check must be masked out.
    if (BB_PAWN_ATTACKS[s][k] & bb[WP | o] & ~BB_SINGLE[victim]) continue;
    if (BB_KING_ATTACKS[k] & bb[WK | o]) continue;
    return true;
  }
  return false;
}

// Needs board, kings, side, castling and ep already set.
void SetKeys(Position* pos) {
  uint64_t key = pos->side == BLACK ? SIDE_KEY : 0, pawns = 0;
  for (int s = 0; s < 64; s++) {
    const int p = pos->board[s];
    if (p == NOPIECE) continue;
    key ^= HASH_KEY[p][s];
    pawns ^= PAWN_KEY[p][s];
  }
  key ^= CASTLE_KEY[pos->castling & 15];
  pos->epkey = EpCapturePossible(pos) ? (uint8_t)(Col(pos->ep) + 1) : 0;
  key ^= EP_KEY[pos->epkey];
  pos->hash = key;
  pos->pawnhash = pawns;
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
  pos->epkey = 0;
  pos->hash = 0;
  pos->pawnhash = 0;
  pos->king[0] = pos->king[1] = 0;
  pos->last_move = 0;
  pos->material[0] = pos->material[1] = 0;
  pos->opp = BLACK;
  pos->ply = 0;
  pos->side = WHITE;
  pos->undo_count = 0;
  memset(pos->board, NOPIECE, sizeof pos->board);
  for (int i = 0; i < 16; i++) pos->bitboards[i] = 0;
  // This bitboard holds the empty squares, so a cleared board sets every bit.
  pos->bitboards[NOPIECE] = ~0ULL;
  for (int i = 0; i < 14; i++) pos->count[i] = 0;
  const uint8_t none[4] = {64, 64, 64, 64};
  SetCastling(pos, 0, none);
}

void CopyPosition(Position* dst, const Position* src) { memcpy(dst, src, sizeof(Position)); }
