// The evaluation symmetry test behind the "mt" command.
#pragma once

// Evaluates each FEN line of the file on the game position and on its mirror
// image; stops at the first pair that differs. The game position is left as
// the mirror of the last line read.
void MirrorTest(const char* fileName);
