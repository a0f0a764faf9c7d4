// Static evaluation in centipawns from the side to move's point of view.
#pragma once

struct Position;

int Evaluate(const Position* pos, int alpha, int beta);
