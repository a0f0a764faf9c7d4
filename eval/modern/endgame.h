// What the modern style knows about endings, applied to the final static
// score of whatever evaluates its positions: material no side can win with,
// the wrong rook's pawn, specialised scores, and scale factors for drawish
// endings. It reads the position alone, so another evaluation keeps it.
// Scale factors shrink the score of the side ahead toward 0; they follow the
// sign of the score, so that both colours get the same verdict.
#pragma once
#include "board/position.h"

// The rule that decided a score; ENDGAME_NONE leaves it as it was.
enum {
  ENDGAME_NONE,
  ENDGAME_NO_MATE,          // no side has the material to force a mate
  ENDGAME_CANNOT_WIN,       // the side ahead has no pawn and no mating material
  ENDGAME_WRONG_ROOK_PAWN,  // rook's pawns, their corner held by the defending king
  ENDGAME_KBNK,             // bishop and knight drive the bare king to the bishop's corner
  ENDGAME_PAWNLESS,         // scaled: the side ahead has no pawn and a small edge
  ENDGAME_OPPOSITE_BISHOPS, // scaled: bishops of opposite colours, the other pieces alike
  ENDGAME_ONE_WING,         // scaled: one pawn ahead, the pieces alike, all pawns on one wing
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
