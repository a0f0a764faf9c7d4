#include "movegen/movegen.h"

#include "board/position.h"
#include "movegen/movelist.h"

namespace {

const Bitboard RANK_2 = 0x000000000000FF00ULL;
const Bitboard RANK_7 = 0x00FF000000000000ULL;
const Bitboard FILE_A = 0x8080808080808080ULL;
const Bitboard FILE_H = 0x0101010101010101ULL;

struct Emitter {
  MoveEntry* next;
  void Add(Move m) { (next++)->move = m; }
};

// Emits one move per pawn in set, each from to - offset. The from and to
// fields come from one product; only captures look at the board.
template <bool CAPTURE>
inline void EmitPawns(Emitter& e, const Position* pos, Bitboard set, int offset, int pawn) {
  const Move fixed = ((Move)-offset << 18) + ((Move)pawn << 8);
  while (set) {
    const unsigned to = PopSquare(set);
    Move m = to * ((1u << 18) | (1u << 12)) + fixed;
    if (CAPTURE) m |= pos->board[to] << 4;
    e.Add(m);
  }
}

// Promotions in the order queen, rook, bishop, knight.
inline void EmitPromotions(Emitter& e, const Position* pos, Bitboard set, int offset, int pawn) {
  const int c = Color(pawn);
  while (set) {
    const unsigned to = PopSquare(set);
    int from = to - offset, captured = pos->board[to];
    e.Add(MakeMoveWord(from, to, pawn, captured, WQ | c));
    e.Add(MakeMoveWord(from, to, pawn, captured, WR | c));
    e.Add(MakeMoveWord(from, to, pawn, captured, WB | c));
    e.Add(MakeMoveWord(from, to, pawn, captured, WN | c));
  }
}

// Pawn moves, set-wise. The sets below are of target squares; the generation
// order is by origin square in the scan, which for a fixed offset is the same.
// Inlined into each generator, so that the list pointer stays in a register.
template <int side>
__attribute__((always_inline)) inline void PawnMoves(Emitter& e, const Position* pos, bool quiets) {
  const Bitboard* bb = pos->bitboards;
  const Bitboard empty = bb[NOPIECE];
  if (side == WHITE) {
    const Bitboard pawns = bb[WP];
    const Bitboard enemy = bb[15];
    const Bitboard normal = pawns & ~RANK_7;
    const Bitboard seventh = pawns & RANK_7;
    if (quiets) {
      Bitboard one = ShiftNorth(pawns & RANK_2) & empty;
      EmitPawns<false>(e, pos, ShiftNorth(one) & empty, -16, WP);
      EmitPawns<false>(e, pos, ShiftNorth(normal) & empty, -8, WP);
    }
    EmitPawns<true>(e, pos, ((normal & ~FILE_H) << 7) & enemy, -7, WP);
    EmitPawns<true>(e, pos, ((normal & ~FILE_A) << 9) & enemy, -9, WP);
    // Pawns about to promote are rare: one test spares the three sets.
    if (seventh) {
      EmitPromotions(e, pos, ShiftNorth(seventh) & empty, -8, WP);
      EmitPromotions(e, pos, ((seventh & ~FILE_H) << 7) & enemy, -7, WP);
      EmitPromotions(e, pos, ((seventh & ~FILE_A) << 9) & enemy, -9, WP);
    }
    if (pos->ep != 64) {
      int ep = pos->ep;
      int sw = NEXT_SQUARE[DIR_SOUTH_WEST][ep], se = NEXT_SQUARE[DIR_SOUTH_EAST][ep];
      if (sw != 64 && pos->board[sw] == WP) e.Add(MakeMoveWord(sw, ep, WP, BP, 0));
      if (se != 64 && pos->board[se] == WP) e.Add(MakeMoveWord(se, ep, WP, BP, 0));
    }
  } else {
    const Bitboard pawns = bb[BP];
    const Bitboard enemy = bb[14];
    const Bitboard normal = pawns & ~RANK_2;
    const Bitboard second = pawns & RANK_2;
    if (quiets) {
      Bitboard one = ShiftSouth(pawns & RANK_7) & empty;
      EmitPawns<false>(e, pos, ShiftSouth(one) & empty, 16, BP);
      EmitPawns<false>(e, pos, ShiftSouth(normal) & empty, 8, BP);
    }
    EmitPawns<true>(e, pos, ((normal & ~FILE_H) >> 9) & enemy, 9, BP);
    EmitPawns<true>(e, pos, ((normal & ~FILE_A) >> 7) & enemy, 7, BP);
    if (second) {
      EmitPromotions(e, pos, ShiftSouth(second) & empty, 8, BP);
      EmitPromotions(e, pos, ((second & ~FILE_H) >> 9) & enemy, 9, BP);
      EmitPromotions(e, pos, ((second & ~FILE_A) >> 7) & enemy, 7, BP);
    }
    if (pos->ep != 64) {
      int ep = pos->ep;
      int ne = NEXT_SQUARE[DIR_NORTH_EAST][ep], nw = NEXT_SQUARE[DIR_NORTH_WEST][ep];
      if (ne != 64 && pos->board[ne] == BP) e.Add(MakeMoveWord(ne, ep, BP, WP, 0));
      if (nw != 64 && pos->board[nw] == BP) e.Add(MakeMoveWord(nw, ep, BP, WP, 0));
    }
  }
}

// Jump targets (knight, king) not held by the own side.
inline void EmitTargets(Emitter& e, const Position* pos, int from, int piece, Bitboard targets) {
  while (targets) {
    const unsigned to = PopSquare(targets);
    e.Add(MakeMoveWord(from, to, piece, pos->board[to], 0));
  }
}

// The square step of each direction, in the order of the direction codes.
constexpr int RAY_STEP[8] = {1, -7, -8, -9, -1, 7, 8, 9};

// The targets of one ray, nearest square first. They are the squares up to
// the farthest one in a row, and only the farthest can hold a piece (an
// enemy one, which ends the ray); so one scan finds it, and the rest are
// counted off step by step. Square numbers rise along the east and southern
// rays, so there the farthest square is the bottom bit, elsewhere the top.
template <int d>
inline void EmitRay(Emitter& e, const Position* pos, Move base, unsigned from, Bitboard targets) {
  const Bitboard ray = targets & BB_RAY[d][from];
  if (!ray) return;
  const unsigned last = RAY_STEP[d] > 0 ? FirstSquare(ray) : LastSquare(ray);
  const Move step = (Move)RAY_STEP[d] << 12;
  const Move end = base | (last << 12);
  for (Move m = base + (from << 12) + step; m != end; m += step) e.Add(m);
  e.Add(end | (pos->board[last] << 4));
}

// Slider moves ray by ray in the walk's direction order, from one
// attack-set lookup.
inline void BishopMoves(Emitter& e, const Position* pos, int from, int piece, Bitboard targets) {
  const Move base = MakeMoveWord(from, 0, piece, 0, 0);
  EmitRay<DIR_NORTH_EAST>(e, pos, base, from, targets);
  EmitRay<DIR_NORTH_WEST>(e, pos, base, from, targets);
  EmitRay<DIR_SOUTH_WEST>(e, pos, base, from, targets);
  EmitRay<DIR_SOUTH_EAST>(e, pos, base, from, targets);
}

inline void RookMoves(Emitter& e, const Position* pos, int from, int piece, Bitboard targets) {
  const Move base = MakeMoveWord(from, 0, piece, 0, 0);
  EmitRay<DIR_EAST>(e, pos, base, from, targets);
  EmitRay<DIR_NORTH>(e, pos, base, from, targets);
  EmitRay<DIR_WEST>(e, pos, base, from, targets);
  EmitRay<DIR_SOUTH>(e, pos, base, from, targets);
}

// Slider captures: the attack set against the opponent's pieces, in scan
// order. Most pieces have none, so the move word is begun only for those
// that do.
inline void SliderCaptures(Emitter& e, const Position* pos, int piece, Bitboard enemy) {
  const Bitboard occupied = ~pos->bitboards[NOPIECE];
  for (Bitboard pieces = pos->bitboards[piece]; pieces; pieces &= pieces - 1) {
    const unsigned from = FirstSquare(pieces);
    Bitboard targets = enemy;
    if (Kind(piece) == BISHOP) targets &= BishopAttacks(from, occupied);
    else if (Kind(piece) == ROOK) targets &= RookAttacks(from, occupied);
    else targets &= QueenAttacks(from, occupied);
    if (!targets) continue;
    const Move base = MakeMoveWord(from, 0, piece, 0, 0);
    do {
      const unsigned to = PopSquare(targets);
      e.Add(base | (to << 12) | (pos->board[to] << 4));
    } while (targets);
  }
}

// Both generators are built once per colour, so that every piece code and
// pawn direction is a constant.
template <int side>
void GenerateAllOf(const Position* pos, MoveList& ml) {
  Emitter e{ml.entries};
  const Bitboard* bb = pos->bitboards;
  const Bitboard notOwn = ~bb[14 + side];

  PawnMoves<side>(e, pos, true);

  Bitboard set = bb[WN | side];
  while (set) {
    int from = PopSquare(set);
    EmitTargets(e, pos, from, WN | side, BB_KNIGHT_ATTACKS[from] & notOwn);
  }
  const Bitboard occupied = ~bb[NOPIECE];
  set = bb[WB | side];
  while (set) {
    int from = PopSquare(set);
    BishopMoves(e, pos, from, WB | side, BishopAttacks(from, occupied) & notOwn);
  }
  set = bb[WR | side];
  while (set) {
    int from = PopSquare(set);
    RookMoves(e, pos, from, WR | side, RookAttacks(from, occupied) & notOwn);
  }
  set = bb[WQ | side];
  while (set) {
    int from = PopSquare(set);
    // The queen walks the rook's rays first, then the bishop's.
    RookMoves(e, pos, from, WQ | side, RookAttacks(from, occupied) & notOwn);
    BishopMoves(e, pos, from, WQ | side, BishopAttacks(from, occupied) & notOwn);
  }
  set = bb[WK | side];
  while (set) {
    int from = PopSquare(set);
    EmitTargets(e, pos, from, WK | side, BB_KING_ATTACKS[from] & notOwn);
  }

  // King side before queen side; the squares they pass are tested by the make.
  const int kingSide = 2 * side, queenSide = kingSide + 1;
  if ((pos->castling & (1 << kingSide)) && !(pos->castleEmpty[kingSide] & occupied))
    e.Add(pos->castleMove[kingSide]);
  if ((pos->castling & (1 << queenSide)) && !(pos->castleEmpty[queenSide] & occupied))
    e.Add(pos->castleMove[queenSide]);
  ml.moveCount = (int32_t)(e.next - ml.entries);
}

template <int side>
void GenerateCapturesOf(const Position* pos, MoveList& ml) {
  Emitter e{ml.entries};
  const Bitboard* bb = pos->bitboards;
  const Bitboard enemy = bb[14 + (1 - side)];

  PawnMoves<side>(e, pos, false);

  for (Bitboard set = bb[WN | side]; set; set &= set - 1) {
    const unsigned from = FirstSquare(set);
    EmitTargets(e, pos, from, WN | side, BB_KNIGHT_ATTACKS[from] & enemy);
  }
  SliderCaptures(e, pos, WB | side, enemy);
  SliderCaptures(e, pos, WR | side, enemy);
  SliderCaptures(e, pos, WQ | side, enemy);
  for (Bitboard set = bb[WK | side]; set; set &= set - 1) {
    const unsigned from = FirstSquare(set);
    EmitTargets(e, pos, from, WK | side, BB_KING_ATTACKS[from] & enemy);
  }
  ml.moveCount = (int32_t)(e.next - ml.entries);
}

}  // namespace

void GenerateAll(const Position* pos, int list) { GenerateAllInto(pos, &moveLists[list]); }

void GenerateCaptures(const Position* pos, int list) { GenerateCapturesInto(pos, &moveLists[list]); }

void GenerateAllInto(const Position* pos, MoveList* list) {
  if (pos->side == WHITE) GenerateAllOf<WHITE>(pos, *list);
  else GenerateAllOf<BLACK>(pos, *list);
}

void GenerateCapturesInto(const Position* pos, MoveList* list) {
  if (pos->side == WHITE) GenerateCapturesOf<WHITE>(pos, *list);
  else GenerateCapturesOf<BLACK>(pos, *list);
}

bool HasLegalMove(Position* pos, int list) {
  GenerateAll(pos, list);
  const MoveList& l = moveLists[list];
  for (int i = 0; i < l.moveCount; i++) {
    if (!MakeMove(pos, l.entries[i].move)) continue;
    UnmakeMove(pos);
    return true;
  }
  return false;
}
