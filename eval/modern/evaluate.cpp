// The modern evaluation. Every term is written once, for a colour C, and
// adds a count of one weight; the trace records those counts for the tuner.
#include "eval/modern/evaluate.h"

#include "eval/modern/pawnstructure.h"
#include "eval/modern/terms.h"

namespace {

// The term functions melt into the two entry points below, so that each is
// compiled for its instruction set as a whole.
#define TERMS_INLINE __attribute__((always_inline)) inline

// The builtin is the processor's instruction inside the entry point compiled
// for it, and a library call elsewhere.
TERMS_INLINE int Count(Bitboard b) { return __builtin_popcountll(b); }

// Attack sets by kind index (Kind >> 1: pawn 1 ... king 6), 0 = every piece.
enum { ALL = 0, PAWNS = PAWN >> 1, KNIGHTS = KNIGHT >> 1, BISHOPS = BISHOP >> 1,
       ROOKS = ROOK >> 1, QUEENS = QUEEN >> 1, KINGS = KING >> 1 };

struct EvalInfo {
  const Position* pos;
  const ModernPawnEntry* pawns;
  Bitboard occupied;
  Bitboard attackedBy[2][8];
  Bitboard kingZone[2];
  int attackUnits[2];  // of the colour's pieces on the enemy king zone
  int attackers[2];
};

template <bool TRACE, int C>
TERMS_INLINE void NoteAttacks(EvalInfo& ei, int kindIndex, Bitboard attacks, int units) {
  ei.attackedBy[C][kindIndex] |= attacks;
  ei.attackedBy[C][ALL] |= attacks;
  if (attacks & ei.kingZone[1 - C]) {
    ei.attackers[C]++;
    ei.attackUnits[C] += units;
  }
}

// Material, placement, mobility and the piece-specific terms of C's pieces;
// fills C's attack sets.
template <bool TRACE, int C>
TERMS_INLINE void PiecesOf(EvalInfo& ei, TermSum& sum) {
  constexpr int THEM = 1 - C;
  const Position* pos = ei.pos;
  const Bitboard* bb = pos->bitboards;
  const Bitboard occ = ei.occupied;
  // Squares worth counting: not held by own pawns or king, not covered by enemy pawns.
  const Bitboard area = ~(bb[WP | C] | bb[WK | C] | ei.pawns->attacks[THEM]);
  const Bitboard outposts = (C == WHITE ? 0x0000FFFFFF000000ULL : 0x000000FFFFFF0000ULL) &
                            ~ei.pawns->attackSpan[THEM] & ei.pawns->attacks[C];

  Bitboard b = bb[WN | C];
  AddTerm<TRACE, C>(sum, W_MATERIAL + 1, pos->count[WN | C]);
  while (b) {
    const int sq = PopSquare(b);
    const Bitboard a = BB_KNIGHT_ATTACKS[sq];
    AddPsqt<TRACE, C>(sum, KNIGHT, sq);
    AddTerm<TRACE, C>(sum, W_MOB_KNIGHT + Count(a & area));
    AddTerm<TRACE, C>(sum, W_OUTPOST_KNIGHT, (outposts & BB_SINGLE[sq]) != 0);
    NoteAttacks<TRACE, C>(ei, KNIGHTS, a, UNITS_KNIGHT);
  }
  const Bitboard ownPawns = bb[WP | C];
  // Minor pieces sheltered by a pawn just in front of them.
  const Bitboard behindPawns = C == WHITE ? ShiftSouth(ownPawns) : ShiftNorth(ownPawns);
  AddTerm<TRACE, C>(sum, W_MINOR_BEHIND_PAWN, Count((bb[WN | C] | bb[WB | C]) & behindPawns));

  b = bb[WB | C];
  AddTerm<TRACE, C>(sum, W_MATERIAL + 2, pos->count[WB | C]);
  if (pos->count[WB | C] >= 2) AddTerm<TRACE, C>(sum, W_BISHOP_PAIR);
  while (b) {
    const int sq = PopSquare(b);
    const Bitboard a = BishopAttacks(sq, occ);
    AddPsqt<TRACE, C>(sum, BISHOP, sq);
    AddTerm<TRACE, C>(sum, W_MOB_BISHOP + Count(a & area));
    AddTerm<TRACE, C>(sum, W_OUTPOST_BISHOP, (outposts & BB_SINGLE[sq]) != 0);
    const Bitboard sameColour = BB_SINGLE[sq] & DARK_SQUARES ? DARK_SQUARES : ~DARK_SQUARES;
    AddTerm<TRACE, C>(sum, W_BISHOP_PAWNS, Count(ownPawns & sameColour));
    NoteAttacks<TRACE, C>(ei, BISHOPS, a, UNITS_BISHOP);
  }
  b = bb[WR | C];
  AddTerm<TRACE, C>(sum, W_MATERIAL + 3, pos->count[WR | C]);
  while (b) {
    const int sq = PopSquare(b);
    const Bitboard a = RookAttacks(sq, occ);
    AddPsqt<TRACE, C>(sum, ROOK, sq);
    AddTerm<TRACE, C>(sum, W_MOB_ROOK + Count(a & area));
    // Counted without a branch: which of the two a file is, is no pattern.
    const int f = Col(sq);
    const int ownOpen = (ei.pawns->openFiles[C] >> f) & 1, theirOpen = (ei.pawns->openFiles[THEM] >> f) & 1;
    AddTerm<TRACE, C>(sum, W_ROOK_OPEN, ownOpen & theirOpen);
    AddTerm<TRACE, C>(sum, W_ROOK_SEMI_OPEN, ownOpen & (theirOpen ^ 1));
    NoteAttacks<TRACE, C>(ei, ROOKS, a, UNITS_ROOK);
  }
  b = bb[WQ | C];
  AddTerm<TRACE, C>(sum, W_MATERIAL + 4, pos->count[WQ | C]);
  while (b) {
    const int sq = PopSquare(b);
    const Bitboard a = QueenAttacks(sq, occ);
    AddPsqt<TRACE, C>(sum, QUEEN, sq);
    AddTerm<TRACE, C>(sum, W_MOB_QUEEN + Count(a & area));
    NoteAttacks<TRACE, C>(ei, QUEENS, a, UNITS_QUEEN);
  }
  const int k = pos->king[C];
  AddPsqt<TRACE, C>(sum, KING, k);
  ei.attackedBy[C][KINGS] = BB_KING_ATTACKS[k];
  ei.attackedBy[C][ALL] |= BB_KING_ATTACKS[k];
}

// C's king: the enemy's attack on its zone, safe checks, and the pawn cover
// of its file and the two beside it.
template <bool TRACE, int C>
TERMS_INLINE void KingOf(const EvalInfo& ei, TermSum& sum) {
  constexpr int THEM = 1 - C;
  const Position* pos = ei.pos;
  const Bitboard* bb = pos->bitboards;
  const int k = pos->king[C];

  if (ei.attackers[THEM] >= 2) {
    const int units = ei.attackUnits[THEM];
    AddTerm<TRACE, C>(sum, W_KING_DANGER + (units < 15 ? units : 15));
  }
  const Bitboard safe = ~ei.attackedBy[C][ALL] & ~bb[14 + THEM];
  const Bitboard diagonal = BishopAttacks(k, ei.occupied), straight = RookAttacks(k, ei.occupied);
  AddTerm<TRACE, C>(sum, W_SAFE_CHECK + 0, Count(BB_KNIGHT_ATTACKS[k] & ei.attackedBy[THEM][KNIGHTS] & safe));
  AddTerm<TRACE, C>(sum, W_SAFE_CHECK + 1, Count(diagonal & ei.attackedBy[THEM][BISHOPS] & safe));
  AddTerm<TRACE, C>(sum, W_SAFE_CHECK + 2, Count(straight & ei.attackedBy[THEM][ROOKS] & safe));
  AddTerm<TRACE, C>(sum, W_SAFE_CHECK + 3, Count((diagonal | straight) & ei.attackedBy[THEM][QUEENS] & safe));

  // Pawns on the king's rank or ahead of it; the nearest one on each file counts.
  const int kr = Row(k);
  const Bitboard front = C == WHITE ? ~0ULL << (56 - 8 * kr) : ~0ULL >> (8 * kr);
  const Bitboard own = bb[WP | C] & front, enemy = bb[WP | THEM] & front;
  const int centre = Col(k) < 1 ? 1 : Col(k) > 6 ? 6 : Col(k);
  for (int f = centre - 1; f <= centre + 1; f++) {
    const Bitboard o = own & FileBB(f), e = enemy & FileBB(f);
    const int ownRank = o ? RelativeRank<C>(C == WHITE ? FirstSquare(o) : LastSquare(o)) : 0;
    const int enemyRank = e ? RelativeRank<C>(C == WHITE ? FirstSquare(e) : LastSquare(e)) : 0;
    AddTerm<TRACE, C>(sum, W_SHELTER + ownRank);
    AddTerm<TRACE, C>(sum, W_STORM + enemyRank);
  }
  AddTerm<TRACE, C>(sum, W_KING_OPEN_FILE, (ei.pawns->openFiles[C] >> Col(k)) & 1);
}

// Enemy pieces C attacks: by pawns, by minors and rooks by victim, and
// those left undefended.
template <bool TRACE, int C>
TERMS_INLINE void ThreatsOf(const EvalInfo& ei, TermSum& sum) {
  constexpr int THEM = 1 - C;
  const Bitboard* bb = ei.pos->bitboards;
  const Bitboard pieces = bb[14 + THEM] & ~bb[WP | THEM] & ~bb[WK | THEM];
  const Bitboard undefended = ~ei.attackedBy[THEM][ALL];
  AddTerm<TRACE, C>(sum, W_THREAT_BY_PAWN, Count(ei.attackedBy[C][PAWNS] & pieces));
  // Victims are few: walk them rather than count each kind.
  const Bitboard targets = pieces | (bb[WP | THEM] & undefended);
  const uint8_t* board = ei.pos->board;
  Bitboard b = targets & (ei.attackedBy[C][KNIGHTS] | ei.attackedBy[C][BISHOPS]);
  while (b) {
    const int sq = PopSquare(b);
    AddTerm<TRACE, C>(sum, W_THREAT_BY_MINOR + (Kind(board[sq]) >> 1) - 1);
  }
  b = targets & ei.attackedBy[C][ROOKS];
  while (b) {
    const int sq = PopSquare(b);
    AddTerm<TRACE, C>(sum, W_THREAT_BY_ROOK + (Kind(board[sq]) >> 1) - 1);
  }
  AddTerm<TRACE, C>(sum, W_HANGING, Count(pieces & ei.attackedBy[C][ALL] & undefended));
}

// C's passed pawns beside the cached rank bonus: the kings' distances to the
// stop square, a free stop square, and the race a lone king cannot win.
template <bool TRACE, int C>
TERMS_INLINE void PassersOf(const EvalInfo& ei, TermSum& sum) {
  constexpr int THEM = 1 - C;
  const Position* pos = ei.pos;
  const bool bareEnemy = pos->count[WN | THEM] + pos->count[WB | THEM] + pos->count[WR | THEM] +
                         pos->count[WQ | THEM] == 0;
  Bitboard b = ei.pawns->passed[C];
  while (b) {
    const int sq = PopSquare(b);
    const int r = RelativeRank<C>(sq);
    if (r == 7) continue;  // set up on its last rank: no stop square
    const int stop = sq + FORWARD<C>;
    AddTerm<TRACE, C>(sum, W_PASSED_OWN_KING + r, DISTANCE[pos->king[C]][stop]);
    AddTerm<TRACE, C>(sum, W_PASSED_THEIR_KING + r, DISTANCE[pos->king[THEM]][stop]);
    if (!(ei.occupied & BB_SINGLE[stop]) && !(ei.attackedBy[THEM][ALL] & BB_SINGLE[stop]))
      AddTerm<TRACE, C>(sum, W_PASSED_FREE + r);
    const Bitboard path = C == WHITE ? BB_NORTH[sq] : BB_SOUTH[sq];
    if (bareEnemy && !(ei.occupied & path)) {
      // The side to move gains a step in the race.
      const Bitboard zone = BB_PAWN_SQUARE[C][pos->side == C ? stop : sq];
      if (!(zone & BB_SINGLE[pos->king[THEM]])) AddTerm<TRACE, C>(sum, W_PASSED_UNSTOPPABLE);
    }
  }
}

// Material no side can win with: no pawns, and at most one minor piece each.
bool DrawnByMaterial(const Position* pos) {
  const int32_t* n = pos->count;
  if (n[WP] || n[BP] || n[WR] || n[BR] || n[WQ] || n[BQ]) return false;
  return n[WN] + n[WB] <= 1 && n[BN] + n[BB] <= 1;
}

int NonPawnMaterial(const Position* pos, int c) {
  return pos->material[c] - VALUE[WP] * pos->count[WP | c];
}

// The endgame half's scale: a pawnless side a minor piece ahead, or
// bishops of opposite colours alone, rarely win.
int EndgameScale(const Position* pos, int eg) {
  const int strong = eg > 0 ? WHITE : BLACK, weak = 1 - strong;
  const int32_t* n = pos->count;
  if (n[WP | strong] == 0 && NonPawnMaterial(pos, strong) - NonPawnMaterial(pos, weak) <= VALUE[WB])
    return SCALE_FULL / 4;
  if (n[WB] == 1 && n[BB] == 1 && n[WN] + n[BN] + n[WR] + n[BR] + n[WQ] + n[BQ] == 0) {
    const bool whiteDark = (pos->bitboards[WB] & DARK_SQUARES) != 0;
    const bool blackDark = (pos->bitboards[BB] & DARK_SQUARES) != 0;
    if (whiteDark != blackDark) return SCALE_FULL / 2;
  }
  return SCALE_FULL;
}

int GamePhase(const Position* pos) {
  const int32_t* n = pos->count;
  const int phase = PHASE_KNIGHT * (n[WN] + n[BN]) + PHASE_BISHOP * (n[WB] + n[BB]) +
                    PHASE_ROOK * (n[WR] + n[BR]) + PHASE_QUEEN * (n[WQ] + n[BQ]);
  return phase < PHASE_FULL ? phase : PHASE_FULL;
}

int Blend(int mg, int eg, int phase, int scale) {
  eg = eg * scale / SCALE_FULL;
  return (mg * phase + eg * (PHASE_FULL - phase)) / PHASE_FULL;
}

// The white-view score; with TRACE the trace is filled and no cache is used.
template <bool TRACE>
TERMS_INLINE int EvaluateWhite(const Position* pos, ModernEvalCache* cache, ModernTrace* trace) {
  if (TRACE) {
    for (int i = 0; i < W_COUNT; i++) trace->coef[i] = 0;
    trace->phase = GamePhase(pos);
    trace->scale = SCALE_FULL;
    trace->fixed = false;
  }
  if (DrawnByMaterial(pos)) {
    if (TRACE) trace->fixed = true;
    return 0;
  }
  TermSum sum = {0, trace};

  ModernPawnEntry fresh;
  const ModernPawnEntry* pawns;
  if (TRACE) {
    EvaluatePawnStructure<true>(pos, &fresh, sum);
    pawns = &fresh;
  } else {
    const uint64_t key = ModernPawnKey(pos);
    ModernPawnEntry* e = &cache->pawns[key & (MODERN_PAWN_ENTRIES - 1)];
    if (!e->used || e->key != key) {
      TermSum pawnSum = {0, nullptr};
      EvaluatePawnStructure<false>(pos, e, pawnSum);
      e->key = key;
      e->score = pawnSum.score;
      e->used = 1;
    }
    sum.score = (Score)((uint32_t)sum.score + (uint32_t)e->score);
    pawns = e;
  }

  EvalInfo ei;
  ei.pos = pos;
  ei.pawns = pawns;
  ei.occupied = ~pos->bitboards[NOPIECE];
  for (int c = 0; c < 2; c++) {
    for (int i = 0; i < 8; i++) ei.attackedBy[c][i] = 0;
    ei.attackedBy[c][PAWNS] = pawns->attacks[c];
    ei.attackedBy[c][ALL] = pawns->attacks[c];
    ei.kingZone[c] = BB_KING_ATTACKS[pos->king[c]] | BB_SINGLE[pos->king[c]];
    ei.attackUnits[c] = 0;
    ei.attackers[c] = 0;
  }
  PiecesOf<TRACE, WHITE>(ei, sum);
  PiecesOf<TRACE, BLACK>(ei, sum);
  KingOf<TRACE, WHITE>(ei, sum);
  KingOf<TRACE, BLACK>(ei, sum);
  ThreatsOf<TRACE, WHITE>(ei, sum);
  ThreatsOf<TRACE, BLACK>(ei, sum);
  PassersOf<TRACE, WHITE>(ei, sum);
  PassersOf<TRACE, BLACK>(ei, sum);
  if (pos->side == WHITE)
    AddTerm<TRACE, WHITE>(sum, W_TEMPO);
  else
    AddTerm<TRACE, BLACK>(sum, W_TEMPO);

  const int mg = MgOf(sum.score), eg = EgOf(sum.score);
  const int scale = EndgameScale(pos, eg);
  if (TRACE) trace->scale = scale;
  return Blend(mg, eg, GamePhase(pos), scale);
}

__attribute__((target("popcnt"))) int EvaluateWhiteCounting(const Position* pos, ModernEvalCache* cache) {
  return EvaluateWhite<false>(pos, cache, nullptr);
}

int EvaluateWhitePortable(const Position* pos, ModernEvalCache* cache) {
  return EvaluateWhite<false>(pos, cache, nullptr);
}

// Set before main runs; nothing writes it after.
const bool HAS_POPCNT = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt") != 0;
}();

}  // namespace

int EvaluateModern(const Position* pos, ModernEvalCache* cache) {
  // The same position comes back through other move orders and in every
  // later iteration; the score depends on the placement and the side alone.
  ModernEvalEntry* e = &cache->evals[pos->hash & (MODERN_EVAL_ENTRIES - 1)];
  if (SamePlacement(e->placement, pos)) return e->score;
  const int w = HAS_POPCNT ? EvaluateWhiteCounting(pos, cache) : EvaluateWhitePortable(pos, cache);
  const int score = pos->side == WHITE ? w : -w;
  SetPlacement(&e->placement, pos);
  e->score = score;
  return score;
}

int TraceModern(const Position* pos, ModernTrace* trace) {
  return EvaluateWhite<true>(pos, nullptr, trace);
}

int ScoreFromTrace(const ModernTrace* trace, const Score* w) {
  if (trace->fixed) return 0;
  int mg = 0, eg = 0;
  for (int i = 0; i < W_COUNT; i++) {
    if (!trace->coef[i]) continue;
    mg += trace->coef[i] * MgOf(w[i]);
    eg += trace->coef[i] * EgOf(w[i]);
  }
  return Blend(mg, eg, trace->phase, trace->scale);
}
