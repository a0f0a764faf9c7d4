// Leaf counts of the legal move tree, and the console driver.
#pragma once
#include <cstdint>

struct Position;

// Deepest perft the move lists allow (one list per remaining depth).
const int MAX_PERFT_DEPTH = 64;

uint64_t PerftNodes(Position* pos, int depth);
void Perft(const Position* pos, int depth);
