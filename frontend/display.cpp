/*
 * Prints a position as console text: the board and attack printers only read it, while the
 * legal-move printer makes and unmakes moves on it.
 */
#include "frontend/display.h"

#include "board/position.h"
#include "frontend/history.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "shell/utils.h"

// Indexed by piece code, white's letter before black's; PrintBoard shows codes from 14 up as '?'.
static const char PIECE_LETTER[14] = {'-', '-', 'P', 'p', 'N', 'n', 'B', 'b',
                                      'R', 'r', 'Q', 'q', 'K', 'k'};

void PrintBoard(const Position* pos) {
  Out("\n");
  for (int sq = A8; sq <= H1; sq++) {
    int piece = pos->board[sq];
    bool white = piece != NOPIECE && Color(piece) == WHITE;
    if (white) SetTextColor(1);
    OutF(" %c", piece < 14 ? PIECE_LETTER[piece] : '?');
    if (white) SetTextColor(0);
    if (Col(sq) == 7) Out("\n");
  }
  const std::vector<Move> moves = GameMoves(pos);
  if (!moves.empty()) {
    char text[MOVE_BUFFER];
    Out("\n ");
    for (Move m : moves) OutF("%s ", MoveToCoord(m, text));
    Out("\n ");
  }
  Out("\n");
}

// The side loop runs inside the rank loop, so each output line holds white's eight counts, a gap,
// then black's.
void PrintAttacks(const Position* pos) {
  Out("\n");
  for (int rank = 0; rank < 8; rank++) {
    for (int side = WHITE; side <= BLACK; side++) {
      for (int file = 0; file < 8; file++) {
        int n = PopCount(AttackersOf(pos, rank * 8 + file, side));
        if (n == 0)
          Out(" -");
        else
          OutF(" %d", n);
      }
      Out(side == WHITE ? "   " : "\n");
    }
  }
  Out("\n");
}

void PrintLegalMoves(Position* pos) {
  GenerateAll(pos, 0);
  const MoveList& list = moveLists[0];
  char text[MOVE_BUFFER];
  int count = 0;
  for (int i = 0; i < list.moveCount; i++) {
    Move m = list.entries[i].move;
    // A generated move that MakeMove refuses is skipped with no unmake, and stays out of the
    // printed total.
    if (!MakeMove(pos, m)) continue;
    count++;
    UnmakeMove(pos);
    OutF("%s ", MoveToCoord(m, text));
  }
  OutF(" -- total %d moves\n", count);
}
