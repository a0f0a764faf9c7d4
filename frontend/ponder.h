// Pondering under xboard ("hard"): after its move the engine thinks on the
// reply it expects; the search goes on as its own think when that reply
// comes, and ends without a word when another line does.
#pragma once

// After the engine's move: ponders while pondering is on, the game is its
// own and a reply is expected; plays on after each hit.
void PonderOnExpectedReply();
// A line read during a ponder search; true when it was dealt with here.
bool PonderLine(const char* line);
// The clock starts for the move the search now thinks on: budget from now
// on, less the interface's lag. A search that ended meanwhile answers.
void StartClockAfterPonder(int budget);
