// The network's output: the two halves, side to move first, through the
// activation and the material bucket's weights, to centipawns.
#pragma once

struct Accumulator;
struct Net;
struct Position;

// The score of pos from its up-to-date accumulator, in centipawns from the
// side to move's view. Not bounded: the caller keeps it clear of the mate
// scores.
int NnueOutput(const Net* net, const Accumulator* acc, const Position* pos);

// The same from scratch (a refresh first), for a single position.
int NnueEvaluate(const Net* net, const Position* pos);
