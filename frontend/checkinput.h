// Input during a search: the commands understood while the engine thinks,
// analyses or runs a test (each kind of search has its rows), and the wait
// of a search that ended by itself but must not answer yet.
#pragma once

// Every 1024 nodes of the main thread, after the clock test: at most one
// waiting line.
void CheckInput(int mode);
// Reads and runs commands until one of them stops the search.
void WaitForCommand(int mode);
// Writes the pongs held back while the engine thought on its move.
void FlushPongs();
