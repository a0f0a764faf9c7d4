#include "board/makemove.h"

#include <cassert>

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
  pos->hash ^= HASH_KEY[f][p];
}

void RemovePiece(Position* pos, int f) {
  assert(f <= H1);
  int p = pos->board[f];
  assert(p != NOPIECE);
  pos->board[f] = NOPIECE;
  pos->bitboards[p] &= BB_NOT_SINGLE[f];
  pos->bitboards[NOPIECE] |= BB_SINGLE[f];
  pos->bitboards[14 + Color(p)] &= BB_NOT_SINGLE[f];
  pos->hash ^= HASH_KEY[f][p];
}

// Moves piece p from f to the empty square t: RemovePiece and PutPiece in one
// pass, since every field they touch toggles.
static inline void ShiftPiece(Position* pos, int f, int t, int p) {
  assert(pos->board[f] == p);
  assert(pos->board[t] == NOPIECE);
  const Bitboard ft = BB_SINGLE[f] | BB_SINGLE[t];
  pos->board[f] = NOPIECE;
  pos->board[t] = (uint8_t)p;
  pos->bitboards[p] ^= ft;
  pos->bitboards[NOPIECE] ^= ft;
  pos->bitboards[14 + Color(p)] ^= ft;
  pos->hash ^= HASH_KEY[f][p] ^ HASH_KEY[t][p];
}

// Pawn move of colour c (pawn code pc); dir is the forward step.
static inline void MovePawn(Position* pos, int from, int to, int pc, int captured,
                            int promotion, int c, int dir) {
  pos->fifty = 0;
  if (to == pos->ep) {
    RemovePiece(pos, to - dir);
    ShiftPiece(pos, from, to, pc);
  } else {
    if (captured) RemovePiece(pos, to);
    if (promotion) {
      RemovePiece(pos, from);
      PutPiece(pos, to, promotion);
      pos->material[c] += VALUE[promotion] - VALUE[pc];
      pos->count[promotion] += 1;
      pos->count[pc] -= 1;
    } else {
      ShiftPiece(pos, from, to, pc);
    }
  }
  pos->ep = (to - from == 2 * dir) ? (uint8_t)(from + dir) : 64;
}

// King move of colour c from its home square; returns true when a castling
// passes over an attacked square. Tested after the rook has moved and before
// the king lands, so the king's own square does not shield anything.
static inline bool MoveKing(Position* pos, int from, int to, int captured, int c) {
  const int kc = c == WHITE ? WK : BK;
  const int rc = c == WHITE ? WR : BR;
  const int home = c == WHITE ? E1 : E8;
  const int enemy = 1 - c;
  bool illegal = false;
  pos->fifty += 1;
  pos->ep = 64;
  if (captured) {
    pos->fifty = 0;
    RemovePiece(pos, to);
  } else if (from == home && (to == home + 2 || to == home - 2)) {
    RemovePiece(pos, from);
    if (to == home + 2) {
      RemovePiece(pos, home + 3);
      PutPiece(pos, home + 1, rc);
      pos->castling |= c == WHITE ? CASTLED_WK : CASTLED_BK;
      illegal = IsAttacked(pos, home, enemy) || IsAttacked(pos, home + 1, enemy) ||
                IsAttacked(pos, home + 2, enemy);
    } else {
      RemovePiece(pos, home - 4);
      PutPiece(pos, home - 1, rc);
      pos->castling |= c == WHITE ? CASTLED_WQ : CASTLED_BQ;
      illegal = IsAttacked(pos, home, enemy) || IsAttacked(pos, home - 1, enemy) ||
                IsAttacked(pos, home - 2, enemy);
    }
    PutPiece(pos, to, kc);
    pos->king[c] = (uint8_t)to;
    return illegal;
  }
  ShiftPiece(pos, from, to, kc);
  pos->king[c] = (uint8_t)to;
  return false;
}

int MakeMove(Position* pos, Move m) {
  const int from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const int captured = MoveCaptured(m), promotion = MovePromotion(m);
  const int c = Color(piece);

  UndoEntry& u = pos->undo[pos->undo_count++];
  u.castling = pos->castling;
  u.ep = pos->ep;
  u.fifty = pos->fifty;
  u.hash = pos->hash;
  u.move = m;
  pos->last_move = m;

  assert(piece != NOPIECE);
  assert(c == pos->side);

  if (captured) {
    pos->material[1 - c] -= VALUE[captured];
    pos->count[captured] -= 1;
  }

  bool illegal = false;
  switch (piece) {
    case WP: MovePawn(pos, from, to, WP, captured, promotion, WHITE, -8); break;
    case BP: MovePawn(pos, from, to, BP, captured, promotion, BLACK, 8); break;
    case WK:
    case BK: illegal = MoveKing(pos, from, to, captured, c); break;
    case WN: case BN: case WB: case BB: case WR: case BR: case WQ: case BQ:
      pos->fifty += 1;
      pos->ep = 64;
      if (captured) {
        pos->fifty = 0;
        RemovePiece(pos, to);
      }
      ShiftPiece(pos, from, to, piece);
      break;
    default:
      assert(0);
  }

  pos->ply += 1;
  pos->castling &= CASTLE_MASK[from] & CASTLE_MASK[to];
  pos->side = (uint8_t)(1 - pos->side);
  pos->opp = (uint8_t)(1 - pos->opp);
  pos->hash ^= SIDE_KEY;

  if (illegal || IsAttacked(pos, pos->king[c], 1 - c)) {
    UnmakeMove(pos);
    return 0;
  }
  assert(PositionOk(pos));
  return 1;
}

void UnmakeMove(Position* pos) {
  if (pos->undo_count == 0) return;
  const UndoEntry& e = pos->undo[--pos->undo_count];
  const Move m = e.move;
  const int from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const int captured = MoveCaptured(m), promotion = MovePromotion(m);

  pos->ep = e.ep;
  pos->castling = e.castling;
  pos->fifty = e.fifty;
  pos->ply -= 1;
  pos->side = (uint8_t)(1 - pos->side);
  pos->opp = (uint8_t)(1 - pos->opp);
  pos->hash ^= SIDE_KEY;

  if (captured) {
    pos->material[pos->opp] += VALUE[captured];
    pos->count[captured] += 1;
  }
  if (promotion) {
    pos->material[pos->side] -= VALUE[promotion] - VALUE[piece];
    pos->count[promotion] -= 1;
    pos->count[piece] += 1;
  }

  switch (piece) {
    case WK:
    case BK: {
      const int c = Color(piece);
      const int home = c == WHITE ? E1 : E8;
      const int rc = c == WHITE ? WR : BR;
      pos->king[c] = (uint8_t)from;
      if (from == home && to == home + 2 && !captured) {
        RemovePiece(pos, home + 2);
        RemovePiece(pos, home + 1);
        PutPiece(pos, home, piece);
        PutPiece(pos, home + 3, rc);
        assert(PositionOk(pos));
        return;
      }
      if (from == home && to == home - 2 && !captured) {
        RemovePiece(pos, home - 2);
        RemovePiece(pos, home - 1);
        PutPiece(pos, home, piece);
        PutPiece(pos, home - 4, rc);
        assert(PositionOk(pos));
        return;
      }
      break;
    }
    case WP:
      if (to == pos->ep) {
        RemovePiece(pos, to);
        PutPiece(pos, from, WP);
        PutPiece(pos, to + 8, BP);
        assert(PositionOk(pos));
        return;
      }
      break;
    case BP:
      if (to == pos->ep) {
        RemovePiece(pos, to);
        PutPiece(pos, from, BP);
        PutPiece(pos, to - 8, WP);
        assert(PositionOk(pos));
        return;
      }
      break;
  }
  if (promotion) {
    RemovePiece(pos, to);
    PutPiece(pos, from, piece);
  } else {
    ShiftPiece(pos, to, from, piece);
  }
  if (captured) PutPiece(pos, to, captured);
  assert(PositionOk(pos));
}

void MakeNullMove(Position* pos) {
  UndoEntry& u = pos->undo[pos->undo_count++];
  u.castling = pos->castling;
  u.ep = pos->ep;
  u.fifty = pos->fifty;
  u.hash = pos->hash;
  u.move = 0;
  pos->last_move = 0;
  pos->ep = 64;
  pos->side = (uint8_t)(1 - pos->side);
  pos->opp = (uint8_t)(1 - pos->opp);
  pos->hash ^= SIDE_KEY;
  pos->ply += 1;
  assert(PositionOk(pos));
}

void UnmakeNullMove(Position* pos) {
  if (pos->undo_count <= 0) return;
  const UndoEntry& e = pos->undo[--pos->undo_count];
  pos->ep = e.ep;
  pos->castling = e.castling;
  pos->fifty = e.fifty;
  pos->side = (uint8_t)(1 - pos->side);
  pos->opp = (uint8_t)(1 - pos->opp);
  pos->hash ^= SIDE_KEY;
  pos->ply -= 1;
  assert(PositionOk(pos));
}

int RepetitionCount(const Position* pos) {
  int count = 1;
  for (int i = pos->undo_count - 1; i >= 0; i--) {
    const UndoEntry& e = pos->undo[i];
    if (e.hash == pos->hash) count++;
    const Move m = e.move;
    if (m == 0 || MoveCaptured(m) != 0) break;
    const int piece = MovePiece(m);
    if (piece == WP || piece == BP) break;
  }
  return count;
}
