// How a self-play game ends: by the rules of chess, or called early by the
// scores (a win when one side stays far ahead, a draw when a late game
// stays level), or at a ply cap. doc/nnue-training.md gives the defaults.
#pragma once
#include <cstdint>

struct Position;

enum {
  END_NONE = 0,
  END_MATE, END_STALEMATE, END_FIFTY, END_REPETITION, END_MATERIAL,
  END_WIN_CALLED, END_DRAW_CALLED, END_PLY_CAP,
  END_COUNT
};
extern const char* const END_NAME[END_COUNT];

struct AdjudicationRules {
  int32_t winScore;   // a side this far ahead (centipawns, mates included) ...
  int32_t winPlies;   // ... for this many plies in a row wins (0: never called)
  int32_t drawPly;    // from this game ply on, scores ...
  int32_t drawScore;  // ... within this of 0 ...
  int32_t drawPlies;  // ... for this many plies in a row draw (0: never called)
  int32_t maxPly;     // a game this long is a draw
};

// The streaks the scores have run so far in one game.
struct Adjudicator {
  int32_t whiteAhead, blackAhead, level;
};

// The ending pos has reached by the rules: mate, stalemate, the fifty-move
// rule, a third repetition or a dead position (neither side has mating
// material); END_NONE otherwise. *result (white's view, RESULT_*) is set
// with an ending. pos is left as it was.
int RuleEnding(Position* pos, int* result);
// Neither side can ever mate: no pawn, rook or queen, and at most one minor
// piece or only bishops, all on squares of one colour.
bool DeadPosition(const Position* pos);
// Feeds the search score (white's view) of the position at game ply; the
// ending (END_WIN_CALLED or END_DRAW_CALLED, with *result) once the rules
// call the game, else END_NONE.
int Adjudicate(Adjudicator* a, const AdjudicationRules& rules, int whiteScore, int ply, int* result);
