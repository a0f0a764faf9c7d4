// What the modern style knows about endings, applied to the final static
// score of whatever evaluates its positions: material no side can win with,
// the wrong rook's pawn, specialised scores, and scale factors for drawish
// endings. It reads the position alone, so another evaluation keeps it.
#pragma once
#include "board/position.h"

// The rule that decided a score; ENDGAME_NONE leaves it as it was.
enum {
  ENDGAME_NONE,
  ENDGAME_NO_MATE,          // no side has the material to force a mate
  ENDGAME_CANNOT_WIN,       // the side ahead has no pawn and no mating material
  ENDGAME_WRONG_ROOK_PAWN,  // rook's pawns, their corner held by the defending king
  ENDGAME_KBNK,             // bishop and knight drive the bare king to the bishop's corner
  ENDGAME_RULE_COUNT
};
extern const char* const ENDGAME_RULE_NAME[ENDGAME_RULE_COUNT];

struct EndgameVerdict {
  int rule;
  int score;  // for the side to move
};

// The rule for pos and the score it makes of eval (for the side to move).
EndgameVerdict JudgeEndgame(const Position* pos, int eval);

inline int AdjustForEndgame(const Position* pos, int eval) { return JudgeEndgame(pos, eval).score; }
