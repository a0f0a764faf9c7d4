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
// The engine thinks, announces its move and plays it on the game position.
void PlayEngineMove();
// Empties the history once it holds more entries than a game may keep, so
// that a search on top of it always has room.
void TrimHistory(Position* pos);
