// The strength levels of UCI_Elo: what a search at a limited strength may
// spend on a move, and how often and how far it strays from its best move.
#pragma once
#include <cstdint>

// The range of UCI_Elo.
const int32_t ELO_MIN = 1350;
const int32_t ELO_MAX = 2850;

struct StrengthLevel {
  int32_t elo;
  int64_t nodes;     // the most a move's search may visit
  int32_t depth;     // the deepest iteration, in plies
  int32_t mistakes;  // per mille of the moves on which a second choice may be played
  int32_t margin;    // centipawns: the most a second choice may score below the best
};

// The level of an Elo, held to the range: between two rows of the table the
// nodes follow a log scale, the rest a straight line.
StrengthLevel LevelFor(int32_t elo);
