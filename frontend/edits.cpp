#include "frontend/edits.h"

#include "board/position.h"
#include "frontend/gamefen.h"
#include "frontend/history.h"
#include "frontend/state.h"

void RunForce(const char*) { forceMode = true; }

void RunNew(const char*) {
  forceMode = false;
  // xboard names the variant of each game after "new".
  if (xboardMode) chess960Mode = false;
  SetStartPosition(gamePosition);
}

void RunRemove(const char*) {
  TakeBackGameMove(gamePosition);
  TakeBackGameMove(gamePosition);
}

void RunSetboard(const char* line) {
  // Everything after the keyword and one space; "" leaves the position as it is.
  const char* fen = line[8] == ' ' ? line + 9 : "";
  SetGameFen(fen);
}

void RunUndo(const char*) { TakeBackGameMove(gamePosition); }

bool EditsTheGame(const char* line) {
  static const CommandRow EDITS[] = {FORCE_ROW, NEW_ROW, REMOVE_ROW, RESULT_ROW, SETBOARD_ROW,
                                     UNDO_ROW};
  return FindRow(EDITS, line) != nullptr;
}
