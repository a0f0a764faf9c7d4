#include "eval/modern/pawnstructure.h"

namespace {

template <bool TRACE, int C>
void PawnsOf(const Position* pos, ModernPawnEntry* e, TermSum& sum) {
  constexpr int THEM = 1 - C;
  const Bitboard own = pos->bitboards[WP | C];
  const Bitboard enemy = pos->bitboards[WP | THEM];
  const Bitboard enemyAttacks = PawnAttacksOf<THEM>(enemy);
  e->attacks[C] = PawnAttacksOf<C>(own);
  e->attackSpan[C] = PawnAttacksOf<C>(FillForward<C>(own));
  e->passed[C] = 0;
  uint8_t open = 0xFF;
  AddTerm<TRACE, C>(sum, W_MATERIAL + 0, pos->count[WP | C]);
  Bitboard b = own;
  while (b) {
    const int sq = PopSquare(b);
    const int f = Col(sq), r = RelativeRank<C>(sq);
    open &= (uint8_t)~(1u << f);
    AddPsqt<TRACE, C>(sum, PAWN, sq);
    const Bitboard ahead = C == WHITE ? BB_NORTH[sq] : BB_SOUTH[sq];
    Bitboard sides = 0, sidesAhead = 0, sidesBehind = 0;
    if (f > 0) {
      sides |= FileBB(f - 1);
      sidesAhead |= C == WHITE ? BB_NORTH[sq - 1] : BB_SOUTH[sq - 1];
      sidesBehind |= (C == WHITE ? BB_SOUTH[sq - 1] : BB_NORTH[sq - 1]) | BB_SINGLE[sq - 1];
    }
    if (f < 7) {
      sides |= FileBB(f + 1);
      sidesAhead |= C == WHITE ? BB_NORTH[sq + 1] : BB_SOUTH[sq + 1];
      sidesBehind |= (C == WHITE ? BB_SOUTH[sq + 1] : BB_NORTH[sq + 1]) | BB_SINGLE[sq + 1];
    }
    // The rear pawn of a doubled pair pays: it is the one that cannot pass.
    if (own & ahead) AddTerm<TRACE, C>(sum, W_DOUBLED);
    const bool isolated = (own & sides) == 0;
    if (isolated) AddTerm<TRACE, C>(sum, W_ISOLATED);
    const bool supported = (BB_PAWN_ATTACKS[THEM][sq] & own) != 0;
    const bool phalanx = (own & sides & (0xFFULL << (8 * (7 - Row(sq))))) != 0;
    if (supported || phalanx) AddTerm<TRACE, C>(sum, W_CONNECTED + r);
    // Backward: no pawn beside or behind can ever guard it, and its stop
    // square is held by an enemy pawn. (A pawn set up on its last rank has
    // no stop square.)
    if (r < 7 && !isolated && (own & sidesBehind) == 0 && (enemyAttacks & BB_SINGLE[sq + FORWARD<C>]))
      AddTerm<TRACE, C>(sum, W_BACKWARD);
    if ((enemy & (ahead | sidesAhead)) == 0 && (own & ahead) == 0) {
      e->passed[C] |= BB_SINGLE[sq];
      AddTerm<TRACE, C>(sum, W_PASSED + r);
    }
  }
  e->openFiles[C] = open;
}

}  // namespace

template <bool TRACE>
void EvaluatePawnStructure(const Position* pos, ModernPawnEntry* entry, TermSum& sum) {
  PawnsOf<TRACE, WHITE>(pos, entry, sum);
  PawnsOf<TRACE, BLACK>(pos, entry, sum);
}

template void EvaluatePawnStructure<false>(const Position*, ModernPawnEntry*, TermSum&);
template void EvaluatePawnStructure<true>(const Position*, ModernPawnEntry*, TermSum&);
