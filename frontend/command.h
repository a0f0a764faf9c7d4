// The command loop: the engine's one main loop after start-up.
#pragma once

struct Position;

void CommandLoop();

// One row of the command table: the keyword, its shortest abbreviation and
// what it does with the whole line.
struct CommandRow {
  const char* keyword;
  int minimum;
  void (*run)(const char* line);
};

// The first row whose keyword the line's first word abbreviates, or nullptr.
const CommandRow* FindCommand(const char* line);

// Plays a typed coordinate move on the game position when it is one of the
// generated moves and legal; false (and nothing played) otherwise.
bool EnterMove(const char* text);
// Lines such as e2e5 or a1a8 that are shaped like a coordinate move, from
// an occupied square or not.
bool LooksLikeMove(const char* text);
// The answer to a move that is refused: the protocol's form under xboard.
void RefuseMove(const char* text);
// The engine thinks, announces its move and plays it on the game position;
// pongs asked for meanwhile follow the move.
void PlayEngineMove();
// Writes the pongs held back while the engine thought on its move.
void FlushPongs();
// Gives the search the front-end's input poll and its wait for "stop" or
// "quit"; called once at start-up.
void InstallSearchHooks();
// Sets the game position from a FEN when it is one that can be played;
// otherwise says so in the current dialect and keeps the position. A text
// too short to hold a FEN changes nothing and says nothing.
bool SetGameFen(const char* text);
