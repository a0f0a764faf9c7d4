// Whether a position read from text can be played at all.
#pragma once

struct Position;

// pos as read from the FEN text fen: exactly one king of each colour (the
// placement naming a second king counts, although the reader keeps only the
// first), and the side not to move not in check (its king could be taken at
// once). Everything else a FEN may say is accepted.
bool IsPlayablePosition(const Position* pos, const char* fen);
