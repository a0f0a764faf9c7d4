/*
 * Turns move text into moves on the shared gamePosition: LooksLikeMove judges the shape alone,
 * EnterMove parses, checks and plays, and RefuseMove words the refusal for the current dialect.
 */
#include "frontend/moves.h"

#include <cstring>

#include "board/position.h"
#include "frontend/history.h"
#include "frontend/state.h"
#include "movegen/listed.h"
#include "shell/output.h"

bool EnterMove(const char* text) {
  Move m = MoveFromCoord(gamePosition, text);
  if (m == 0) return false;
  // A move read during an analysis must leave the root's list alone, which
  // the listed-move check does.
  if (!IsListedMove(gamePosition, m) || !MakeMove(gamePosition, m)) return false;
  // Reached only once the move is played, so a refused one never shortens the record.
  TrimHistory(gamePosition);
  return true;
}

bool LooksLikeMove(const char* text) {
  if (chess960Mode && (strcmp(text, "O-O") == 0 || strcmp(text, "O-O-O") == 0)) return true;
  int n = 0;
  while (text[n] != '\0') n++;
  if (n != 4 && n != 5) return false;
  for (int i = 0; i < 4; i += 2)
    if (text[i] < 'a' || text[i] > 'h' || text[i + 1] < '1' || text[i + 1] > '8') return false;
  // A fifth character must be a lower-case promotion letter: e7e8q passes, e7e8k and e7e8Q do not.
  return n == 4 || text[4] == 'q' || text[4] == 'r' || text[4] == 'b' || text[4] == 'n';
}

void RefuseMove(const char* text) {
  if (xboardMode)
    OutF("Illegal move: %s\n", text);
  else
    Out("Incorrect move\n");
}
