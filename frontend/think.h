// The engine's searches for the user: thinking on a move and analysing.
#pragma once

struct Position;
struct SearchEvents;
struct SearchLimits;

// What every search the front end runs reports to and reads input through.
extern const SearchEvents ENGINE_EVENTS;

// Thinks for the side to move within limits (the interface's lag comes off
// the budget), announces the answer and plays it on pos. An answer that
// waits for "stop" is held until then. True when a move was played: not
// when there was none, nor when a command ended the search without one.
bool Think(Position* pos, const SearchLimits* limits);
// Analyses pos until stopped, afresh whenever the position changes under
// it; pos is left unchanged by the search itself.
void Analyze(Position* pos);
