// The evaluation symmetry test behind the "mt" command.
#pragma once

struct Position;

// Evaluates each FEN line of the file on pos (the game position) and on its
// mirror image; stops at the first pair that differs. pos is left as
// the mirror of the last line read.
void TestMirrorFile(Position* pos, const char* fileName);
