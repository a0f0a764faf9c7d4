#include "board/makemove.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "board/check.h"
#include "board/position.h"

const uint8_t CASTLE_MASK[64] = {
  0xF7, 0xFF, 0xFF, 0xFF, 0xF3, 0xFF, 0xFF, 0xFB,
  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
  0xFD, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFE,
};

void PutPiece(Position* pos, int f, int p) {
  assert(f <= H1);
  assert(p != NOPIECE);
  assert(pos->board[f] == NOPIECE);
  pos->board[f] = (uint8_t)p;
  pos->bitboards[p] |= BB_SINGLE[f];
  pos->bitboards[NOPIECE] &= BB_NOT_SINGLE[f];
  pos->bitboards[14 + Color(p)] |= BB_SINGLE[f];
  pos->hash ^= HASH_KEY[p][f];
  pos->pawnhash ^= PAWN_KEY[p][f];
}

void RemovePiece(Position* pos, int f) {
  assert(f <= H1);
  int p = pos->board[f];
  assert(p != NOPIECE);
  pos->board[f] = NOPIECE;
  pos->bitboards[p] &= BB_NOT_SINGLE[f];
  pos->bitboards[NOPIECE] |= BB_SINGLE[f];
  pos->bitboards[14 + Color(p)] &= BB_NOT_SINGLE[f];
  pos->hash ^= HASH_KEY[p][f];
  pos->pawnhash ^= PAWN_KEY[p][f];
}

// Moves piece p from f to the empty square t: RemovePiece and PutPiece in one
// pass, since every field they touch toggles.
static inline void ShiftPiece(Position* pos, unsigned f, unsigned t, unsigned p) {
  assert(pos->board[f] == p);
  assert(pos->board[t] == NOPIECE);
  const Bitboard ft = BB_SINGLE[f] | BB_SINGLE[t];
  pos->board[f] = NOPIECE;
  pos->board[t] = (uint8_t)p;
  pos->bitboards[p] ^= ft;
  pos->bitboards[NOPIECE] ^= ft;
  pos->bitboards[14 + Color(p)] ^= ft;
  pos->hash ^= HASH_KEY[p][f] ^ HASH_KEY[p][t];
}

// Moves piece p from f to t, taking the piece x standing there: RemovePiece(t)
// and the shift in one pass.
static inline void TakePiece(Position* pos, unsigned f, unsigned t, unsigned p, unsigned x) {
  assert(pos->board[f] == p);
  assert(pos->board[t] == x);
  const Bitboard bf = BB_SINGLE[f], bt = BB_SINGLE[t];
  pos->board[f] = NOPIECE;
  pos->board[t] = (uint8_t)p;
  pos->bitboards[p] ^= bf | bt;
  pos->bitboards[x] ^= bt;
  pos->bitboards[NOPIECE] ^= bf;
  pos->bitboards[14 + Color(p)] ^= bf | bt;
  pos->bitboards[14 + Color(x)] ^= bt;
  pos->hash ^= HASH_KEY[p][f] ^ HASH_KEY[p][t] ^ HASH_KEY[x][t];
  pos->pawnhash ^= PAWN_KEY[x][t];
}

// The two above backwards, for UnmakeMove, which restores the key from the
// history entry instead of toggling it.
static inline void ShiftBack(Position* pos, unsigned f, unsigned t, unsigned p) {
  const Bitboard ft = BB_SINGLE[f] | BB_SINGLE[t];
  pos->board[f] = NOPIECE;
  pos->board[t] = (uint8_t)p;
  pos->bitboards[p] ^= ft;
  pos->bitboards[NOPIECE] ^= ft;
  pos->bitboards[14 + Color(p)] ^= ft;
}

// Piece p goes back from f to t and the taken piece x reappears on f.
static inline void UntakePiece(Position* pos, unsigned f, unsigned t, unsigned p, unsigned x) {
  const Bitboard bf = BB_SINGLE[f], bt = BB_SINGLE[t];
  pos->board[f] = (uint8_t)x;
  pos->board[t] = (uint8_t)p;
  pos->bitboards[p] ^= bf | bt;
  pos->bitboards[x] ^= bf;
  pos->bitboards[NOPIECE] ^= bt;
  pos->bitboards[14 + Color(p)] ^= bf | bt;
  pos->bitboards[14 + Color(x)] ^= bf;
}

// A single square emptied or filled for a take-back, the key left alone.
static inline void Lift(Position* pos, int f) {
  const int p = pos->board[f];
  pos->board[f] = NOPIECE;
  pos->bitboards[p] ^= BB_SINGLE[f];
  pos->bitboards[NOPIECE] ^= BB_SINGLE[f];
  pos->bitboards[14 + Color(p)] ^= BB_SINGLE[f];
}

static inline void Drop(Position* pos, int f, int p) {
  pos->board[f] = (uint8_t)p;
  pos->bitboards[p] ^= BB_SINGLE[f];
  pos->bitboards[NOPIECE] ^= BB_SINGLE[f];
  pos->bitboards[14 + Color(p)] ^= BB_SINGLE[f];
}

// Pawn move of colour c (pawn code pc); dir is the forward step.
static inline void MovePawn(Position* pos, int from, int to, int pc, int captured,
                            int promotion, int c, int dir) {
  pos->fifty = 0;
  if (to == pos->ep) {
    RemovePiece(pos, to - dir);
    ShiftPiece(pos, from, to, pc);
  } else if (promotion) {
    if (captured) RemovePiece(pos, to);
    RemovePiece(pos, from);
    PutPiece(pos, to, promotion);
    pos->material[c] += VALUE[promotion] - VALUE[pc];
    pos->count[promotion] += 1;
    pos->count[pc] -= 1;
  } else if (captured) {
    TakePiece(pos, from, to, pc, captured);
  } else {
    ShiftPiece(pos, from, to, pc);
  }
  // ShiftPiece and TakePiece leave the mover's pawn key to the pawn moves.
  if (!promotion) pos->pawnhash ^= PAWN_KEY[pc][from] ^ PAWN_KEY[pc][to];
  pos->ep = (to - from == 2 * dir) ? (uint8_t)(from + dir) : 64;
}

// Castling of colour c, king and rook from wherever they started. The
// king's squares are tested as they stand before the move; a rook that
// shielded the king's new square is caught by the test of the king after it.
// Both are lifted before either is put down, as either may land where the
// other stood. Returns true when a square is attacked.
static bool Castle(Position* pos, Move m, int c) {
  const int king = MoveFrom(m), to = MoveTo(m), rook = CastleRook(m);
  const bool kingSide = Col(to) == 6;
  const int rookTo = to + (kingSide ? -1 : 1);
  const int enemy = 1 - c;
  bool illegal = false;
  // From the king's square on, where an attack (a check) is likeliest.
  const int step = to > king ? 1 : -1;
  for (int s = king;; s += step) {
    if (IsAttacked(pos, s, enemy)) {
      illegal = true;
      break;
    }
    if (s == to) break;
  }
  RemovePiece(pos, king);
  RemovePiece(pos, rook);
  PutPiece(pos, rookTo, WR | c);
  PutPiece(pos, to, WK | c);
  pos->castling |= kingSide ? (c == WHITE ? CASTLED_WK : CASTLED_BK) : (c == WHITE ? CASTLED_WQ : CASTLED_BQ);
  return illegal;
}

// The fields a history entry keeps lie in the same order, castling to key,
// in the position and in the entry, so one wide copy saves or restores them.
constexpr size_t STATE_BYTES = offsetof(Position, pawnhash) + sizeof(uint64_t) - offsetof(Position, castling);
static_assert(offsetof(Position, ep) - offsetof(Position, castling) == offsetof(UndoEntry, ep) &&
                  offsetof(Position, epkey) - offsetof(Position, castling) == offsetof(UndoEntry, epkey) &&
                  offsetof(Position, fifty) - offsetof(Position, castling) == offsetof(UndoEntry, fifty) &&
                  offsetof(Position, hash) - offsetof(Position, castling) == offsetof(UndoEntry, hash) &&
                  offsetof(Position, pawnhash) - offsetof(Position, castling) == offsetof(UndoEntry, pawnhash) &&
                  offsetof(UndoEntry, castling) == 0 && offsetof(UndoEntry, move) >= STATE_BYTES,
              "the saved fields lie alike in the position and the history entry");

static inline void SaveState(UndoEntry& u, const Position* pos) {
  memcpy(&u, (const char*)pos + offsetof(Position, castling), STATE_BYTES);
}

static inline void LoadState(Position* pos, const UndoEntry& u) {
  memcpy((char*)pos + offsetof(Position, castling), &u, STATE_BYTES);
}

// The history entry of a move about to be made: what the move word itself
// does not tell.
static inline void PushUndo(Position* pos, Move m) {
  UndoEntry& u = pos->undo[pos->undo_count++];
  SaveState(u, pos);
  u.move = m;
  pos->last_move = m;
}

// The end of every move: the game ply, the rights its squares take away, and
// the turn.
// The key drops the old en-passant file and takes the new one only when the
// capture is really possible, so that transpositions share a key.
// PAWN is false for a mover that cannot have made a double step.
template <bool PAWN>
static inline void PassTurn(Position* pos, unsigned from, unsigned to) {
  pos->ply += 1;
  const unsigned before = pos->castling;
  pos->castling &= pos->castleMask[from] & pos->castleMask[to];
  pos->side ^= 1;
  pos->opp ^= 1;
  uint64_t key = pos->hash ^ SIDE_KEY;
  // Most moves change no right and follow no capturable double step.
  if ((before ^ pos->castling) & 15) key ^= CASTLE_KEY[before & 15] ^ CASTLE_KEY[pos->castling & 15];
  if (pos->epkey) {
    key ^= EP_KEY[pos->epkey];
    pos->epkey = 0;
  }
  const unsigned ep = pos->ep;
  if (PAWN && ep != 64 && (BB_PAWN_ATTACKS[pos->opp][ep] & pos->bitboards[WP | pos->side]) &&
      EpCapturePossible(pos)) {
    pos->epkey = (uint8_t)(Col(ep) + 1);
    key ^= EP_KEY[pos->epkey];
  }
  pos->hash = key;
}

// Takes back a move that left its king attacked; a jump, not a call, from
// the make, which then needs no frame of its own.
static int __attribute__((noinline)) Refuse(Position* pos) {
  UnmakeMove(pos);
  return 0;
}

// Every kind of move; MakeMove hands it the king moves, promotions and en
// passant.
static int __attribute__((noinline)) MakeAnyMove(Position* pos, Move m) {
  const int from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const int captured = MoveCaptured(m), promotion = MovePromotion(m);
  const int c = Color(piece);

  PushUndo(pos, m);

  assert(piece != NOPIECE);
  assert(c == pos->side);

  if (captured) {
    pos->material[1 - c] -= VALUE[captured];
    pos->count[captured] -= 1;
  }

  bool illegal = false;
  if (piece >= WN && piece <= BK) {
    // Pieces and kings, the common case.
    pos->ep = 64;
    if (captured) {
      pos->fifty = 0;
      TakePiece(pos, from, to, piece, captured);
    } else {
      pos->fifty += 1;
      if (IsCastle(m))
        illegal = Castle(pos, m, c);
      else
        ShiftPiece(pos, from, to, piece);
    }
    if (Kind(piece) == KING) pos->king[c] = (uint8_t)to;
  } else if (piece == WP) {
    MovePawn(pos, from, to, WP, captured, promotion, WHITE, -8);
  } else if (piece == BP) {
    MovePawn(pos, from, to, BP, captured, promotion, BLACK, 8);
  } else {
    assert(0);
  }

  PassTurn<true>(pos, from, to);

  const unsigned k = pos->king[c];
  if (illegal || (c == WHITE ? IsAttackedBy<BLACK>(pos, k) : IsAttackedBy<WHITE>(pos, k))) return Refuse(pos);
  return 1;
}

// The kinds of move that touch only their two squares: no castling,
// promotion or en passant.
enum PlainKind { PLAIN_PIECE, PLAIN_PAWN, PLAIN_KING };

// Pawn moves reset the fifty-move count and may leave an en-passant square;
// other moves do neither, and a king's keeps its square. TEST is false for a
// mover known safe.
template <PlainKind KIND, bool TEST>
static inline int MakePlainMove(Position* pos, Move m) {
  const unsigned from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const unsigned captured = MoveCaptured(m);
  const unsigned c = Color(piece);

  PushUndo(pos, m);

  assert(c == pos->side);

  if (captured) {
    pos->material[1 - c] -= VALUE[captured];
    pos->count[captured] -= 1;
    TakePiece(pos, from, to, piece, captured);
  } else {
    ShiftPiece(pos, from, to, piece);
  }
  if (KIND == PLAIN_PAWN) {
    pos->fifty = 0;
    pos->pawnhash ^= HASH_KEY[piece][from] ^ HASH_KEY[piece][to];
    // A double step leaves the square it passed over.
    pos->ep = (to == from + 16 || from == to + 16) ? (uint8_t)((from + to) / 2) : 64;
  } else {
    pos->fifty = captured ? 0 : pos->fifty + 1;
    pos->ep = 64;
  }
  if (KIND == PLAIN_KING) pos->king[c] = (uint8_t)to;

  PassTurn<KIND == PLAIN_PAWN>(pos, from, to);

  if (!TEST) return 1;
  const unsigned k = pos->king[c];
  if (c == WHITE ? IsAttackedBy<BLACK>(pos, k) : IsAttackedBy<WHITE>(pos, k)) return Refuse(pos);
  return 1;
}

template <bool TEST>
static int __attribute__((noinline)) MakePawnMove(Position* pos, Move m) {
  return MakePlainMove<PLAIN_PAWN, TEST>(pos, m);
}

static int __attribute__((noinline)) MakeKingMove(Position* pos, Move m) {
  return MakePlainMove<PLAIN_KING, true>(pos, m);
}

// Every king move but castling.
static inline bool IsKingStep(Move m) { return !IsCastle(m); }

// Knight to queen moves, most of all moves, take the short way inline, plain
// pawn and king moves one of their own each; each needs few registers.
// Castling, promotions and en passant go through MakeAnyMove. King moves are
// never safe movers, so they are always tested.
template <bool TEST>
static inline int MakeMoveOf(Position* pos, Move m) {
  const unsigned piece = MovePiece(m);
  int legal;
  if (piece >= WN && piece <= BQ)
    legal = MakePlainMove<PLAIN_PIECE, TEST>(pos, m);
  else if ((piece == WP || piece == BP) && !MovePromotion(m) && MoveTo(m) != pos->ep)
    legal = MakePawnMove<TEST>(pos, m);
  else if ((piece == WK || piece == BK) && IsKingStep(m))
    legal = MakeKingMove(pos, m);
  else
    legal = MakeAnyMove(pos, m);
  assert(PositionOk(pos));
  return legal;
}

int MakeMove(Position* pos, Move m) { return MakeMoveOf<true>(pos, m); }

void MakeSafeMove(Position* pos, Move m) {
  const int legal = MakeMoveOf<false>(pos, m);
  assert(legal);
  (void)legal;
}

// What every take-back restores from its history entry, and the turn back.
static inline void RestoreState(Position* pos, const UndoEntry& e) {
  LoadState(pos, e);
  pos->ply -= 1;
  pos->side ^= 1;
  pos->opp ^= 1;
}

// Every piece update below is the exact inverse of the one in MakeMove, so
// the key comes back as it was; it is taken from the entry, which is cheaper.
static void __attribute__((noinline)) UnmakeAnyMove(Position* pos) {
  const UndoEntry& e = pos->undo[--pos->undo_count];
  const Move m = e.move;
  const int from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const int captured = MoveCaptured(m), promotion = MovePromotion(m);

  RestoreState(pos, e);
  const int c = pos->side;

  if (captured) {
    pos->material[1 - c] += VALUE[captured];
    pos->count[captured] += 1;
  }

  // Knights to queens, the common case.
  if (piece >= WN && piece <= BQ) {
    if (captured) UntakePiece(pos, to, from, piece, captured);
    else ShiftBack(pos, to, from, piece);
    return;
  }
  switch (piece) {
    case WK:
    case BK:
      pos->king[c] = (uint8_t)from;
      if (IsCastle(m)) {
        const int rook = CastleRook(m), rookTo = to + (Col(to) == 6 ? -1 : 1);
        Lift(pos, to);
        Lift(pos, rookTo);
        Drop(pos, rook, WR | c);
        Drop(pos, from, piece);
        return;
      }
      break;
    case WP:
    case BP:
      if (promotion) {
        pos->material[c] -= VALUE[promotion] - VALUE[piece];
        pos->count[promotion] -= 1;
        pos->count[piece] += 1;
        // The promoted piece leaves; the pawn and any taken piece come back.
        const Bitboard bf = BB_SINGLE[from], bt = BB_SINGLE[to];
        pos->board[from] = (uint8_t)piece;
        pos->board[to] = (uint8_t)captured;
        pos->bitboards[promotion] ^= bt;
        pos->bitboards[piece] ^= bf;
        pos->bitboards[14 + c] ^= bf | bt;
        pos->bitboards[NOPIECE] ^= bf;
        pos->bitboards[captured] ^= bt;  // the empty set when nothing was taken
        if (captured) pos->bitboards[14 + (1 - c)] ^= bt;
        return;
      }
      if (to == pos->ep) {
        const int victim = piece == WP ? to + 8 : to - 8;
        ShiftBack(pos, to, from, piece);
        pos->board[victim] = (uint8_t)captured;
        pos->bitboards[captured] ^= BB_SINGLE[victim];
        pos->bitboards[NOPIECE] ^= BB_SINGLE[victim];
        pos->bitboards[14 + (1 - c)] ^= BB_SINGLE[victim];
        return;
      }
      break;
  }
  if (captured) UntakePiece(pos, to, from, piece, captured);
  else ShiftBack(pos, to, from, piece);
}

// Takes back a move that touched only its two squares.
template <bool KING>
static inline void UnmakePlainMove(Position* pos) {
  const UndoEntry& e = pos->undo[--pos->undo_count];
  const Move m = e.move;
  const unsigned from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const unsigned captured = MoveCaptured(m);
  const unsigned c = Color(piece);

  RestoreState(pos, e);
  if (KING) pos->king[c] = (uint8_t)from;

  if (captured) {
    pos->material[1 - c] += VALUE[captured];
    pos->count[captured] += 1;
    UntakePiece(pos, to, from, piece, captured);
  } else {
    ShiftBack(pos, to, from, piece);
  }
}

static void __attribute__((noinline)) UnmakeKingMove(Position* pos) { UnmakePlainMove<true>(pos); }

// Piece and plain pawn moves inline, king steps one call away, the rest the
// long way.
void UnmakeMove(Position* pos) {
  if (pos->undo_count == 0) return;
  const UndoEntry& e = pos->undo[pos->undo_count - 1];
  const Move m = e.move;
  const unsigned piece = MovePiece(m);
  if (piece > BQ) {
    if (IsKingStep(m)) UnmakeKingMove(pos);
    else UnmakeAnyMove(pos);
  } else if (piece < WN && (MovePromotion(m) || MoveTo(m) == e.ep)) {
    UnmakeAnyMove(pos);
  } else {
    UnmakePlainMove<false>(pos);
  }
  assert(PositionOk(pos));
}

void MakeNullMove(Position* pos) {
  UndoEntry& u = pos->undo[pos->undo_count++];
  SaveState(u, pos);
  u.move = 0;
  pos->last_move = 0;
  pos->ep = 64;
  pos->side = (uint8_t)(1 - pos->side);
  pos->opp = (uint8_t)(1 - pos->opp);
  pos->hash ^= SIDE_KEY ^ EP_KEY[pos->epkey];
  pos->epkey = 0;
  pos->ply += 1;
  assert(PositionOk(pos));
}

void UnmakeNullMove(Position* pos) {
  if (pos->undo_count <= 0) return;
  RestoreState(pos, pos->undo[--pos->undo_count]);
  assert(PositionOk(pos));
}

// Only positions since the last capture or pawn move can come back, and
// fifty counts the moves made since; a position comes back at the earliest
// four plies later, with the same side to move, so every second entry from
// the fourth newest is compared. A pass ends the scan, its own entry included.
// The entries skipped could match the current key only by a key collision.
int RepetitionScan(const Position* pos) {
  const int n = pos->undo_count;
  unsigned reach = (unsigned)pos->fifty;
  if (reach > (unsigned)n) reach = (unsigned)n;
  if (reach < 4) return 1;
  const UndoEntry* u = pos->undo;
  if (u[n - 1].move == 0 || u[n - 2].move == 0) return 1;
  const int oldest = n - (int)reach;
  const uint64_t hash = pos->hash;
  int count = 1;
  for (int i = n - 4; i >= oldest; i -= 2) {
    if (u[i + 1].move == 0) break;
    count += u[i].hash == hash;
    if (u[i].move == 0) break;
  }
  return count;
}
