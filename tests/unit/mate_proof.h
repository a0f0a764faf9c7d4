// An exact mate search for the tests: every move at every node, no table,
// no pruning, so that a distance it gives is the true one.
#pragma once

struct Position;

// The fewest moves in which the side to move mates, up to most; 0 when it
// cannot within most. Repetitions and the fifty-move rule are not looked
// at (a shortest mate repeats nothing). pos is left as it was.
int ShortestMate(Position* pos, int most);
