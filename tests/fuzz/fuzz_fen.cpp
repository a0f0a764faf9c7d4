// FEN reader: any bytes through SetFen; the position must pass the checker,
// survive a GetFen/SetFen round trip, and every generated move and null move
// (two plies deep) must be made and taken back without a fault.
#include <cstring>

#include "board/check.h"
#include "board/position.h"
#include "eval/classic/evaluate.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "movegen/san.h"
#include "shell/utils.h"
#include "tests/fuzz/harness.h"

namespace {

Position* pos;
Position* before;
Position* again;

// Every field the board code keeps, history count included; last_move and
// the dead history entries aside.
bool SameState(const Position* a, const Position* b) {
  return memcmp(a->bitboards, b->bitboards, sizeof a->bitboards) == 0 &&
         memcmp(a->board, b->board, sizeof a->board) == 0 &&
         memcmp(a->count, b->count, sizeof a->count) == 0 && a->castling == b->castling &&
         a->ep == b->ep && a->fifty == b->fifty && a->hash == b->hash &&
         a->king[0] == b->king[0] && a->king[1] == b->king[1] &&
         a->material[0] == b->material[0] && a->material[1] == b->material[1] &&
         a->side == b->side && a->opp == b->opp && a->ply == b->ply &&
         a->undo_count == b->undo_count;
}

// Makes and takes back every move of list `list`, recursing once more.
void WalkMoves(int list, int plies) {
  GenerateAll(pos, list);
  const int n = moveLists[list].moveCount;
  for (int i = 0; i < n; i++) {
    Move m = moveLists[list].entries[i].move;
    Position saved;
    CopyPosition(&saved, pos);
    char text[MOVE_BUFFER];
    // Notation works on the position before the move.
    MoveToSan(pos, m, text);
    RequireTrue(MoveFromCoord(pos, MoveToCoord(m, text)) == m, "coordinate text reads back");
    if (MakeMove(pos, m)) {
      RequirePositionOk(pos, "MakeMove");
      Evaluate(pos, -50000, 50000);
      if (plies > 1) WalkMoves(list + 1, plies - 1);
      UnmakeMove(pos);
    }
    RequirePositionOk(pos, "UnmakeMove");
    RequireTrue(SameState(pos, &saved), "make and unmake restore the position");
  }
  GenerateCaptures(pos, list);
  MakeNullMove(pos);
  RequirePositionOk(pos, "MakeNullMove");
  UnmakeNullMove(pos);
  RequirePositionOk(pos, "UnmakeNullMove");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  pos = NewPosition();
  before = NewPosition();
  again = NewPosition();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzText(data, size, 8192);
  SetStartPosition(pos);
  CopyPosition(before, pos);
  if (!SetFen(pos, text.c_str())) {
    RequireTrue(memcmp(pos, before, sizeof(Position)) == 0, "a refused FEN changes nothing");
    return 0;
  }
  RequirePositionOk(pos, "SetFen");

  // Round trip: the written FEN reads back to a position that writes the same.
  char fen[FEN_BUFFER], fen2[FEN_BUFFER];
  GetFen(pos, fen);
  RequireTrue(strlen(fen) < FEN_BUFFER, "FEN fits its buffer");
  RequireTrue(SetFen(again, fen) == 1, "written FEN is read");
  RequirePositionOk(again, "SetFen of GetFen");
  GetFen(again, fen2);
  RequireTrue(strcmp(fen, fen2) == 0, "GetFen/SetFen round trip");
  RequireTrue(memcmp(pos->board, again->board, sizeof pos->board) == 0 && pos->hash == again->hash &&
                  pos->side == again->side && pos->castling == again->castling &&
                  pos->ep == again->ep && pos->fifty == again->fifty,
              "round trip keeps the position");

  // Mirrored twice is the same position.
  CopyPosition(again, pos);
  MirrorPosition(again);
  RequirePositionOk(again, "MirrorPosition");
  MirrorPosition(again);
  RequireTrue(SameState(pos, again), "mirroring twice restores the position");

  Evaluate(pos, -50000, 50000);
  CopyPosition(before, pos);
  WalkMoves(1, 2);
  RequireTrue(SameState(pos, before), "the walk restores the position");
  return 0;
}
