// Setting the game position from a FEN.
#pragma once

// Sets the game position from a FEN when it is one that can be played;
// otherwise says so in the current dialect and keeps the position. A text
// too short to hold a FEN changes nothing and says nothing.
bool SetGameFen(const char* text);
