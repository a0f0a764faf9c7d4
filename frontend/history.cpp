#include "frontend/history.h"

#include <cstring>
#include <vector>

// The record is trimmed past this many entries, down to the newest
// HISTORY_KEEP_AFTER: always more than the fifty-move window a search
// needs, and room above for the search itself.
static const int HISTORY_KEEP = 533;
static const int HISTORY_KEEP_AFTER = 256;
static_assert(HISTORY_KEEP + MAX_PLY + 2 <= MAX_UNDO, "a search has room above a kept history");

// Entries moved out of the game position's record, oldest first, and the
// seam where the record takes over: the key and game ply of the position
// after the last of them. A record that does not start at the seam belongs
// to another game, and the entries are forgotten.
static std::vector<UndoEntry> older;
static uint64_t seamHash;
static int32_t seamPly;

static bool OlderBelongs(const Position* pos) {
  if (older.empty()) return false;
  const uint64_t first = pos->undo_count > 0 ? pos->undo[0].hash : pos->hash;
  return first == seamHash && pos->ply - pos->undo_count == seamPly;
}

static void MarkSeam(const Position* pos) {
  seamHash = pos->undo_count > 0 ? pos->undo[0].hash : pos->hash;
  seamPly = pos->ply - pos->undo_count;
}

void TrimHistory(Position* pos) {
  if (pos->undo_count <= HISTORY_KEEP) return;
  if (!OlderBelongs(pos)) older.clear();
  const int drop = pos->undo_count - HISTORY_KEEP_AFTER;
  older.insert(older.end(), pos->undo, pos->undo + drop);
  memmove(pos->undo, pos->undo + drop, HISTORY_KEEP_AFTER * sizeof(UndoEntry));
  pos->undo_count = HISTORY_KEEP_AFTER;
  MarkSeam(pos);
}

void TakeBackGameMove(Position* pos) {
  if (pos->undo_count == 0 && OlderBelongs(pos)) {
    const int n = (int)older.size() < HISTORY_KEEP_AFTER ? (int)older.size() : HISTORY_KEEP_AFTER;
    memcpy(pos->undo, older.data() + older.size() - n, n * sizeof(UndoEntry));
    older.resize(older.size() - n);
    pos->undo_count = n;
    MarkSeam(pos);
  }
  if (pos->undo_count == 0) return;
  UnmakeMove(pos);
  // The move before is the last one again: pondering reads it. The board's
  // take-back leaves it, which a search may, the game may not.
  pos->last_move = pos->undo_count > 0 ? pos->undo[pos->undo_count - 1].move
                   : OlderBelongs(pos)  ? older.back().move
                                        : 0;
}

// The moved-out entries and the record's, as one list.
static const UndoEntry& EntryAt(const Position* pos, size_t outside, int i) {
  return (size_t)i < outside ? older[i] : pos->undo[i - outside];
}

// The scan of the position's own repetition count, over the whole game:
// only positions since the last capture or pawn move can come back, every
// second entry from the fourth newest.
int GameRepetitionCount(const Position* pos) {
  const size_t outside = OlderBelongs(pos) ? older.size() : 0;
  const int n = (int)outside + pos->undo_count;
  const int reach = pos->fifty < n ? pos->fifty : n;
  int count = 1;
  for (int i = n - 4; i >= n - reach; i -= 2) count += EntryAt(pos, outside, i).hash == pos->hash;
  return count;
}

std::vector<Move> GameMoves(const Position* pos) {
  const size_t outside = OlderBelongs(pos) ? older.size() : 0;
  const int n = (int)outside + pos->undo_count;
  std::vector<Move> moves(n);
  for (int i = 0; i < n; i++) moves[i] = EntryAt(pos, outside, i).move;
  return moves;
}
