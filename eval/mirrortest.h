// The evaluation symmetry test behind the "mt" command.
#pragma once

struct Position;
struct ModernEvalCache;

// Evaluates each FEN line of the file on pos (the game position) and on its
// mirror image; stops at the first pair that differs. pos is left as
// the mirror of the last line read.
void TestMirrorFile(Position* pos, const char* fileName);
// The same for the modern evaluation, with the caller's cache.
void TestModernMirrorFile(Position* pos, const char* fileName, ModernEvalCache* cache);
