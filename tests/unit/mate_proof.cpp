#include "tests/unit/mate_proof.h"

#include <unordered_map>

#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"

namespace {

// What is known of a position with the attacker to move: a mate within
// `mates` moves (0: none known), and none within `fails` moves. Both are
// exact whatever path led there, as repetitions are not looked at.
struct Known {
  int mates = 0;
  int fails = 0;
};

struct Proof {
  std::unordered_map<uint64_t, Known> known;
  Move refutation[MOVE_LISTS];  // the defender's last saving move by ply
};

bool MatesWithin(Proof* p, Position* pos, int moves, int ply);

// The legal moves of the list at ply, first the one given (an order only).
int LegalFirst(Position* pos, int ply, Move first, Move* out) {
  GenerateAll(pos, ply);
  const MoveList& list = moveLists[ply];
  int n = 0;
  for (int i = 0; i < list.moveCount; i++) {
    const Move m = list.entries[i].move;
    if (!MakeMove(pos, m)) continue;
    UnmakeMove(pos);
    out[n++] = m;
    if (m == first && n > 1) {
      out[n - 1] = out[0];
      out[0] = m;
    }
  }
  return n;
}

// The side to move, not mated, loses to a mate within moves whatever it
// plays; a stalemate saves it.
bool EveryReplyLoses(Proof* p, Position* pos, int moves, int ply) {
  Move replies[MOVE_LIST_CAPACITY];
  const int n = LegalFirst(pos, ply, p->refutation[ply], replies);
  for (int i = 0; i < n; i++) {
    MakeMove(pos, replies[i]);
    const bool lost = MatesWithin(p, pos, moves, ply + 1);
    UnmakeMove(pos);
    if (!lost) {
      p->refutation[ply] = replies[i];
      return false;
    }
  }
  return n > 0;
}

bool MatesWithin(Proof* p, Position* pos, int moves, int ply) {
  Known& k = p->known[pos->hash];
  if (k.mates && k.mates <= moves) return true;
  if (k.fails >= moves) return false;
  GenerateAll(pos, ply);
  const MoveList& list = moveLists[ply];
  bool mates = false;
  // Checks first: a mate comes sooner, and the order changes no answer.
  for (int pass = 0; pass < 2 && !mates; pass++)
    for (int i = 0; i < list.moveCount && !mates; i++) {
      if (!MakeMove(pos, list.entries[i].move)) continue;
      const bool check = InCheck(pos);
      if (check == (pass == 0)) {
        if (check && !HasLegalMove(pos, ply + 1))
          mates = true;
        else
          // The last move must mate; before it any move may lead to one.
          mates = moves > 1 && EveryReplyLoses(p, pos, moves - 1, ply + 1);
      }
      UnmakeMove(pos);
    }
  // Entries of an unordered map stay where they are as it grows.
  if (mates) k.mates = moves;
  else k.fails = moves;
  return mates;
}

}  // namespace

int ShortestMate(Position* pos, int most) {
  Proof p;
  for (Move& m : p.refutation) m = 0;
  for (int n = 1; n <= most; n++)
    if (MatesWithin(&p, pos, n, 1)) return n;
  return 0;
}
