// Whether a position is quiet enough to label: no capture or promotion
// sequence changes its static evaluation.
#pragma once

struct Position;
struct ModernEvalCache;

// The capture search's gain over the static evaluation (0 when quiet), in
// centipawns for the side to move. pos is left as it was.
int CaptureGain(Position* pos, ModernEvalCache* cache);
