// Setting the game position from a FEN, guarded against positions that
// cannot be played.
#include "board/legality.h"
#include "board/position.h"
#include "frontend/gamefen.h"
#include "frontend/state.h"
#include "shell/output.h"

bool SetGameFen(const char* text) {
  // Read aside first, so that a refused FEN leaves the game as it was.
  static Position scratch;
  if (!SetFen(&scratch, text)) return false;
  if (!IsPlayablePosition(&scratch, text)) {
    if (xboardMode)
      Out("tellusererror Illegal position\n");
    else
      OutF("%sIllegal position, FEN not set: %s\n", uciMode ? "info string " : "", text);
    return false;
  }
  CopyPosition(gamePosition, &scratch);
  return true;
}
