// Slider mobility: the squares a bishop or rook reaches along one line, each
// ray counted up to and including its first occupied square. The counts come
// from tables indexed by the occupancy of the line's six inner squares, which
// a shift or a carry-free multiply gathers into six bits.
#pragma once
#include "board/types.h"

struct MobilityTables {
  // By the square's bit (63 ^ square: what a bit scan gives before its
  // flip), then by the gathered occupancy of the line.
  uint8_t rank[64][64];
  uint8_t file[64][64];
  uint8_t diagonal[64][64];  // the line where row - file is constant
  uint8_t antiDiagonal[64][64];
  Bitboard diagonalMask[64];
  Bitboard antiDiagonalMask[64];
};

namespace mobility_detail {

constexpr Bitboard Bit(int s) { return 1ULL << (63 - s); }

// Square s is bit 63 - s, so a rank is one byte with file h lowest: the inner
// files g to b are bits 1 to 6 of it.
constexpr int RankIndex(int s, Bitboard occupied) {
  return (int)((occupied >> (((63 ^ s) & 56) + 1)) & 63);
}

// A file's squares times a multiplier that puts row r's bit (rows 1 to 6)
// at bit 57 + row, no two partial products meeting; for a file f bits up the
// multiplier is shifted f bits down, which drops none of its bits.
constexpr Bitboard FILE_BITS = 0x0101010101010101ULL, FILE_GATHER = 0x0080402010080400ULL;
struct FileGather {
  Bitboard mask[64], multiplier[64];  // by the square's bit
};
constexpr FileGather FileGathers() {
  FileGather g{};
  for (int i = 0; i < 64; i++) {
    g.mask[i] = FILE_BITS << (i & 7);
    g.multiplier[i] = FILE_GATHER >> (i & 7);
  }
  return g;
}
inline constexpr FileGather FILE_GATHERS = FileGathers();

constexpr int FileIndex(int s, Bitboard occupied) {
  const unsigned i = (unsigned)(63 ^ s);
  return (int)(((occupied & FILE_GATHERS.mask[i]) * FILE_GATHERS.multiplier[i]) >> 58);
}

// A line with one square per file: the multiply stacks each file's bit into
// the top byte, the inner files landing on bits 58 to 63.
constexpr int LineIndex(Bitboard line, Bitboard occupied) {
  return (int)(((line & occupied) * 0x0202020202020202ULL) >> 58);
}

constexpr bool Inside(int row, int col) { return row >= 0 && row < 8 && col >= 0 && col < 8; }

// Steps from s along (dr, dc) until the edge, stopping after an occupied square.
constexpr int Ray(int s, int dr, int dc, Bitboard occupied) {
  int n = 0;
  for (int r = (s >> 3) + dr, c = (s & 7) + dc; Inside(r, c); r += dr, c += dc) {
    n++;
    if (occupied & Bit(8 * r + c)) break;
  }
  return n;
}

constexpr Bitboard Line(int s, int dr, int dc) {
  Bitboard b = 0;
  for (int k = -7; k <= 7; k++) {
    int r = (s >> 3) + k * dr, c = (s & 7) + k * dc;
    if (k != 0 && Inside(r, c)) b |= Bit(8 * r + c);
  }
  return b;
}

// Every subset of a line's squares, each entered under its gathered index.
constexpr MobilityTables BuildMobility() {
  MobilityTables t{};
  for (int s = 0; s < 64; s++) {
    const Bitboard lines[4] = {Line(s, 0, 1), Line(s, 1, 0), Line(s, 1, 1), Line(s, 1, -1)};
    const int dirs[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    const int i = 63 ^ s;
    t.diagonalMask[i] = lines[2];
    t.antiDiagonalMask[i] = lines[3];
    for (int l = 0; l < 4; l++) {
      // The slider's own square is occupied too; no ray looks at it.
      const Bitboard all = lines[l] | Bit(s);
      Bitboard sub = 0;
      do {
        int n = Ray(s, dirs[l][0], dirs[l][1], sub) + Ray(s, -dirs[l][0], -dirs[l][1], sub);
        if (l == 0) t.rank[i][RankIndex(s, sub)] = (uint8_t)n;
        if (l == 1) t.file[i][FileIndex(s, sub)] = (uint8_t)n;
        if (l == 2) t.diagonal[i][LineIndex(lines[2], sub)] = (uint8_t)n;
        if (l == 3) t.antiDiagonal[i][LineIndex(lines[3], sub)] = (uint8_t)n;
        sub = (sub - all) & all;
      } while (sub);
    }
  }
  return t;
}

}  // namespace mobility_detail

inline constexpr MobilityTables MOBILITY = mobility_detail::BuildMobility();

// The counts by the square's bit, i = 63 ^ square, as a bit scan gives it.
inline int DiagonalMobilityByBit(uint64_t i, Bitboard occupied) {
  return MOBILITY.diagonal[i][mobility_detail::LineIndex(MOBILITY.diagonalMask[i], occupied)] +
         MOBILITY.antiDiagonal[i][mobility_detail::LineIndex(MOBILITY.antiDiagonalMask[i], occupied)];
}

inline int RankMobilityByBit(uint64_t i, Bitboard occupied) {
  return MOBILITY.rank[i][(occupied >> ((i & 56) + 1)) & 63];
}

inline int FileMobilityByBit(uint64_t i, Bitboard occupied) {
  using mobility_detail::FILE_GATHERS;
  return MOBILITY.file[i][((occupied & FILE_GATHERS.mask[i]) * FILE_GATHERS.multiplier[i]) >> 58];
}

// Squares on both diagonals through s.
inline int DiagonalMobility(int s, Bitboard occupied) { return DiagonalMobilityByBit(63 ^ s, occupied); }

inline int RankMobility(int s, Bitboard occupied) { return RankMobilityByBit(63 ^ s, occupied); }

inline int FileMobility(int s, Bitboard occupied) { return FileMobilityByBit(63 ^ s, occupied); }
