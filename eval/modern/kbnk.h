// King, bishop and knight against a bare king: a score that drives the
// lone king to a corner of the bishop's colour, where the mate is.
#pragma once
#include "board/position.h"

// True when strong has exactly a bishop and a knight, no pawn, and the
// other side a bare king.
bool IsKbnk(const Position* pos, int strong);
// The score for strong; it grows with every step of the drive.
int ScoreKbnk(const Position* pos, int strong);
