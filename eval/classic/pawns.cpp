#include "eval/classic/pawns.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/position.h"
#include "eval/fill.h"
#include "eval/classic/weights.h"

PawnCache pawnCache = {nullptr, 0, 0};

// Last resort when the heap gives nothing: the smallest table.
static PawnEntry sparePawns[PAWN_MIN_ENTRIES];

int32_t PawnEntriesFor(int32_t megabytes) {
  double n = megabytes * 0.05 * 1048576.0 / PAWN_ENTRY_BYTES;
  return n > 2147483647.0 ? 0 : (int32_t)n;
}

// The heap block behind the table, which starts at the block's first
// boundary fit for an entry.
static void* pawnBlock = nullptr;

void ReleasePawnTable() {
  free(pawnBlock);
  pawnBlock = nullptr;
  pawnCache.table = nullptr;
}

// The pawnless structure has key 0 and maps to slot 0: a preset key 1 there
// keeps a zero-filled slot from passing for a computed one.
static void UseTable(PawnCache* cache, PawnEntry* table, int32_t entries) {
  cache->table = table;
  SetPawnEntries(cache, entries);
  cache->table[0].key = 1;
}

bool ResizePawnTable(int32_t megabytes) {
  ReleasePawnTable();
  int32_t n = PawnEntriesFor(megabytes);
  if (n <= 0) return false;
  // One entry more than needed leaves room to move the start to a boundary.
  pawnBlock = calloc((size_t)n + 1, sizeof(PawnEntry));
  if (!pawnBlock) return false;
  const uintptr_t align = alignof(PawnEntry);
  UseTable(&pawnCache, (PawnEntry*)(((uintptr_t)pawnBlock + align - 1) & ~(align - 1)), n);
  return true;
}

bool AllocPawnCache(PawnCache* cache, int32_t entries) {
  void* p = entries > 0 ? aligned_alloc(alignof(PawnEntry), (size_t)entries * sizeof(PawnEntry))
                        : nullptr;
  if (!p) {
    *cache = PawnCache{nullptr, 0, 0};
    return false;
  }
  memset(p, 0, (size_t)entries * sizeof(PawnEntry));
  UseTable(cache, (PawnEntry*)p, entries);
  return true;
}

void FreePawnCache(PawnCache* cache) {
  free(cache->table);
  *cache = PawnCache{nullptr, 0, 0};
}

void ClearPawnCache(PawnCache* cache) {
  if (!cache->table) return;
  memset((void*)cache->table, 0, sizeof(PawnEntry) * (size_t)cache->entries);
  cache->table[0].key = 1;
}

void UseSparePawnTable() {
  ReleasePawnTable();
  for (PawnEntry& e : sparePawns) e = PawnEntry();
  UseTable(&pawnCache, sparePawns, PAWN_MIN_ENTRIES);
}


namespace {

inline Bitboard Widen(Bitboard b) { return b | ShiftEast(b) | ShiftWest(b); }

template <int C> inline Bitboard Forward(Bitboard b) { return C == WHITE ? ShiftNorth(b) : ShiftSouth(b); }

// The squares strictly in front of the pawns of colour C, on their files.
template <int C> inline Bitboard FrontSpan(Bitboard b) { return FillForward<C>(Forward<C>(b)); }

// The pawn table summed over a rank at a time: by the row and the byte of
// that rank's pawns (bit 7 - file). Black reads row 7 - row, the mirror.
struct RowSums {
  uint8_t v[8][256];
};
constexpr RowSums PawnRowSums() {
  RowSums t{};
  for (int row = 0; row < 8; row++)
    for (int bits = 0; bits < 256; bits++)
      for (int file = 0; file < 8; file++)
        if (bits & (0x80 >> file)) t.v[row][bits] = (uint8_t)(t.v[row][bits] + PST_PAWN[8 * row + file]);
  return t;
}
constexpr RowSums PAWN_ROW_SUMS = PawnRowSums();
// The rows where the table is not zero (for white; black's mirrored).
constexpr int FIRST_VALUED_ROW = 2, LAST_VALUED_ROW = 6;

// Spread of a file mask (bit 7 - file) to one byte per file, 0 or 1, file a
// in the low byte.
struct FileBytes {
  uint64_t v[256];
};
constexpr FileBytes MakeFileBytes() {
  FileBytes t{};
  for (int bits = 0; bits < 256; bits++)
    for (int file = 0; file < 8; file++)
      if (bits & (0x80 >> file)) t.v[bits] |= 1ULL << (8 * file);
  return t;
}
constexpr FileBytes FILE_BYTES = MakeFileBytes();

// The rear rows of one colour from its front span, a byte per file (file a
// lowest), each the board row of the rearmost pawn: for white 0 when there
// is none, for black 7. White's rearmost pawn on a file has as many squares
// of the span on that file as its row number, so the row is a count per
// file; black's is 7 less the count of its span. The span of a file fills
// from the far edge, so its rank bytes, nearest that edge first, say
// "count >= 1", ">= 2", ... up to 7 (the near edge's byte stays empty): bit 0
// of the count is the parity of the seven, bit 1 that of ">= 2", ">= 4" and
// ">= 6", bit 2 is ">= 4".
template <int C> inline uint64_t RearRows(Bitboard front) {
  const Bitboard x = front ^ (front >> 32);
  const Bitboard z = x ^ (x >> 16);
  const int bit0 = (int)((z ^ (z >> 8)) & 0xFF);
  const int bit1 = (int)((z >> (C == WHITE ? 16 : 8)) & 0xFF);
  const int bit2 = (int)((front >> (C == WHITE ? 32 : 24)) & 0xFF);
  uint64_t rows = FILE_BYTES.v[bit0] + 2 * FILE_BYTES.v[bit1] + 4 * FILE_BYTES.v[bit2];
  if (C == BLACK) rows ^= 0x0707070707070707ULL;
  return rows;
}

constexpr int DOUBLED_PAWN = -12;  // paid by every pawn with an own pawn in front
constexpr int WEAK_PAWN = -5;

// The piece-square sum of one colour, a rank at a time. The rank bytes are
// read from the set in memory (byte 7 - row on x86-64), each one load rather
// than a shift and a mask of the whole set.
template <int C> int PawnPlacement(const Bitboard* set) {
  const unsigned char* ranks = reinterpret_cast<const unsigned char*>(set);
  int score = 0;
  for (int row = FIRST_VALUED_ROW; row <= LAST_VALUED_ROW; row++) {
    const int ownRow = C == WHITE ? row : 7 - row;
    score += PAWN_ROW_SUMS.v[row][ranks[7 - ownRow]];
  }
  return score;
}

// PopCount(a) - PopCount(b) as PopCount(a) + PopCount(~b) - 64, both folded
// together: the nibble counts of the two add up to at most 8 and the whole
// to at most 128, so neither carries out of its field.
inline int CountDifference(Bitboard a, Bitboard b) {
  const Bitboard M1 = 0x5555555555555555ULL, M2 = 0x3333333333333333ULL;
  b = ~b;
  a -= (a >> 1) & M1;
  b -= (b >> 1) & M1;
  a = (a & M2) + ((a >> 2) & M2);
  b = (b & M2) + ((b >> 2) & M2);
  a += b;
  a = (a + (a >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return (int)((a * 0x0101010101010101ULL) >> 56) - 64;
}

// One colour's share of the entry but the passed pawns and the scores; its
// doubled pawns are returned.
template <int C> Bitboard PawnsOf(Bitboard own, PawnEntry* e, uint64_t* rows) {
  const Bitboard front = FrontSpan<C>(own);
  *rows = RearRows<C>(front);
  // The squares beside the pawns, one rank on: the attacked squares.
  const Bitboard beside = ShiftEast(own) | ShiftWest(own);
  const Bitboard attacks = Forward<C>(beside);
  e->neverAttacked[C] = ~(ShiftEast(front) | ShiftWest(front));
  // No own pawn beside, nor one diagonally behind (it would attack the pawn).
  e->weak[C] = own & ~(beside | attacks);
  // The pawns with an own pawn behind: all but the rearmost of each file, as
  // many as pay for a pawn in front of them.
  return own & front;
}

// One file's share of a king's cover, by the rear rows of both colours on
// that file (own row * 8 + enemy row, rows as RearRows gives them): on a wing
// the weights of both pawns, in the centre only an open or half-open file.
struct CoverTables {
  int8_t wing[2][64];
  int8_t centre[2][64];
};
constexpr CoverTables CoverByRows() {
  CoverTables t{};
  for (int own = 0; own < 8; own++)
    for (int enemy = 0; enemy < 8; enemy++) {
      const int i = 8 * own + enemy;
      // White's rows are its relative rows; black's count from the other edge.
      t.wing[WHITE][i] = (int8_t)(SHELTER_OWN_PAWN[own] + SHELTER_ENEMY_PAWN[7 - enemy]);
      t.wing[BLACK][i] = (int8_t)(SHELTER_OWN_PAWN[7 - own] + SHELTER_ENEMY_PAWN[enemy]);
      t.centre[WHITE][i] = (int8_t)(own != 0 ? 0 : enemy == 7 ? CENTRE_FILE_OPEN : CENTRE_FILE_HALF_OPEN);
      t.centre[BLACK][i] = (int8_t)(own != 7 ? 0 : enemy == 0 ? CENTRE_FILE_OPEN : CENTRE_FILE_HALF_OPEN);
    }
  return t;
}
constexpr CoverTables COVER_BY_ROWS = CoverByRows();

// Pawn cover of a king of colour C on each file: on a wing the three files
// of the wing, on d or e the three files around the king. rows holds both
// colours' rear rows, a byte per file.
template <int C> void StoreShelter(const uint64_t rows[2], PawnEntry* e) {
  const uint64_t own = rows[C], enemy = rows[C ^ 1];
  // Rows are below 8, so each byte of the pair is one file's table index.
  const uint64_t pair = own << 3 | enemy;
  const int8_t* wing = COVER_BY_ROWS.wing[C];
  const int8_t* centre = COVER_BY_ROWS.centre[C];
  auto file = [pair](int f) { return (unsigned)(pair >> (8 * f)) & 63; };
  const int onC = centre[file(2)], onD = centre[file(3)], onE = centre[file(4)], onF = centre[file(5)];
  // One byte per king file, file a lowest, stored in one go.
  const uint64_t queenWing = (uint8_t)(wing[file(0)] + wing[file(1)] + wing[file(2)]);
  const uint64_t kingWing = (uint8_t)(wing[file(5)] + wing[file(6)] + wing[file(7)]);
  const uint64_t kingOnD = (uint8_t)(onC + onD + onE), kingOnE = (uint8_t)(onD + onE + onF);
  const uint64_t bytes = queenWing * 0x010101 + (kingOnD << 24) + (kingOnE << 32) + kingWing * (0x010101ULL << 40);
  memcpy(e->shelter[C], &bytes, 8);
}
// Three files of the worst cover still fit a byte.
static_assert(3 * (SHELTER_OWN_PAWN[0] + SHELTER_ENEMY_PAWN[0]) >= -128, "a shelter fits int8_t");
static_assert(3 * CENTRE_FILE_OPEN >= -128, "a shelter fits int8_t");

}  // namespace

void EvaluatePawns(const Position* pos, PawnEntry* e) {
  // Before any store to the entry, which the compiler cannot tell from the
  // position's bytes.
  const int placement = PawnPlacement<WHITE>(&pos->bitboards[WP]) - PawnPlacement<BLACK>(&pos->bitboards[BP]);
  const Bitboard wp = pos->bitboards[WP], bp = pos->bitboards[BP];
  e->key = (uint32_t)(pos->pawnhash >> 32);
  // No enemy pawn ahead on the pawn's own or a neighbouring file.
  e->passed = (wp & ~Widen(FrontSpan<BLACK>(bp))) | (bp & ~Widen(FrontSpan<WHITE>(wp)));
  uint64_t rows[2];
  const Bitboard doubledWhite = PawnsOf<WHITE>(wp, e, &rows[WHITE]);
  const Bitboard doubledBlack = PawnsOf<BLACK>(bp, e, &rows[BLACK]);
  StoreShelter<WHITE>(rows, e);
  StoreShelter<BLACK>(rows, e);
  int score = placement + WEAK_PAWN * CountDifference(e->weak[WHITE], e->weak[BLACK]);
  // Most structures have no doubled pawn.
  if (doubledWhite | doubledBlack) score += DOUBLED_PAWN * CountDifference(doubledWhite, doubledBlack);
  e->score = score;
}

void SetPawnEntries(PawnCache* cache, int32_t entries) {
  cache->entries = entries;
  cache->reciprocal = entries > 0 ? ~0ULL / (uint32_t)entries + 1 : 0;
}
