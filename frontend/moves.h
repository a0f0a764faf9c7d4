// Moves typed at the console or sent by an interface, for the game position.
#pragma once

// Plays a typed coordinate move on the game position when it is one of the
// generated moves and legal; false (and nothing played) otherwise.
bool EnterMove(const char* text);
// Lines such as e2e5 or a1a8 that are shaped like a coordinate move, from
// an occupied square or not.
bool LooksLikeMove(const char* text);
// The answer to a move that is refused: the protocol's form under xboard.
void RefuseMove(const char* text);
