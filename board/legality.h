// Whether a position read from text can be played at all.
#pragma once

struct Position;

// Exactly one king of each colour, and the side not to move not in check
// (its king could be taken at once). Everything else a FEN may say is
// accepted.
bool IsPlayablePosition(const Position* pos);
