// A middlegame and an endgame value packed in one integer, so that a term
// adds both with one addition: the endgame half sits in the high 16 bits.
#pragma once
#include <cstdint>

typedef int32_t Score;

constexpr Score S(int mg, int eg) {
  return (Score)(((uint32_t)eg << 16) + (uint32_t)mg);
}
inline int MgOf(Score s) { return (int16_t)(uint16_t)(uint32_t)s; }
// The low half borrows from the high one when it is negative; rounding it in.
inline int EgOf(Score s) { return (int16_t)(uint16_t)(((uint32_t)s + 0x8000u) >> 16); }
