// The modern evaluation's weights: one flat table of packed middlegame and
// endgame values (weights.cpp, written by the tuner), indexed by the groups
// below. The tuner sees every weight through the same indices.
#pragma once
#include "eval/modern/score.h"

enum {
  W_MATERIAL = 0,                         // pawn, knight, bishop, rook, queen
  W_PSQT = W_MATERIAL + 5,                // 6 kinds x 32 squares (files e-h mirror a-d)
  W_MOB_KNIGHT = W_PSQT + 6 * 32,         // by reachable squares
  W_MOB_BISHOP = W_MOB_KNIGHT + 9,
  W_MOB_ROOK = W_MOB_BISHOP + 14,
  W_MOB_QUEEN = W_MOB_ROOK + 15,
  W_DOUBLED = W_MOB_QUEEN + 28,
  W_ISOLATED = W_DOUBLED + 1,
  W_BACKWARD = W_ISOLATED + 1,
  W_CONNECTED = W_BACKWARD + 1,           // by relative rank
  W_PASSED = W_CONNECTED + 8,             // by relative rank
  W_PASSED_OWN_KING = W_PASSED + 8,       // per step from the stop square, by rank
  W_PASSED_THEIR_KING = W_PASSED_OWN_KING + 8,
  W_PASSED_FREE = W_PASSED_THEIR_KING + 8,  // stop square empty and not attacked
  W_PASSED_UNSTOPPABLE = W_PASSED_FREE + 8,
  W_KING_DANGER = W_PASSED_UNSTOPPABLE + 1,  // by attack units on the king zone
  W_SAFE_CHECK = W_KING_DANGER + 16,      // knight, bishop, rook, queen
  W_SHELTER = W_SAFE_CHECK + 4,           // own pawn's relative rank on a king file (0: none)
  W_STORM = W_SHELTER + 8,                // enemy pawn's relative rank there (0: none)
  W_KING_OPEN_FILE = W_STORM + 8,
  W_THREAT_BY_PAWN = W_KING_OPEN_FILE + 1,
  W_THREAT_BY_MINOR = W_THREAT_BY_PAWN + 1,  // by victim: pawn, knight, bishop, rook, queen
  W_THREAT_BY_ROOK = W_THREAT_BY_MINOR + 5,
  W_HANGING = W_THREAT_BY_ROOK + 5,
  W_BISHOP_PAIR = W_HANGING + 1,
  W_ROOK_OPEN = W_BISHOP_PAIR + 1,
  W_ROOK_SEMI_OPEN = W_ROOK_OPEN + 1,
  W_OUTPOST_KNIGHT = W_ROOK_SEMI_OPEN + 1,
  W_OUTPOST_BISHOP = W_OUTPOST_KNIGHT + 1,
  W_BISHOP_PAWNS = W_OUTPOST_BISHOP + 1,   // per own pawn on the bishop's square colour
  W_MINOR_BEHIND_PAWN = W_BISHOP_PAWNS + 1,
  W_TEMPO = W_MINOR_BEHIND_PAWN + 1,
  W_COUNT = W_TEMPO + 1
};

extern const Score MODERN_WEIGHTS[W_COUNT];

// The groups by name, for the tuner's printout.
struct WeightGroup {
  const char* name;
  int first;
  int size;
  int perLine;
};
extern const WeightGroup WEIGHT_GROUPS[];
extern const int WEIGHT_GROUP_COUNT;

// Fixed, untuned numbers. Game phase: 24 with all pieces on, 0 with none.
constexpr int PHASE_KNIGHT = 1, PHASE_BISHOP = 1, PHASE_ROOK = 2, PHASE_QUEEN = 4;
constexpr int PHASE_FULL = 24;
// What each piece attacking the king zone adds to the attack units.
constexpr int UNITS_KNIGHT = 2, UNITS_BISHOP = 2, UNITS_ROOK = 3, UNITS_QUEEN = 5;
// The endgame half is scaled by n / SCALE_FULL for drawish material.
constexpr int SCALE_FULL = 64;
