// The reporter: what the engine's searches and its tables say, in the
// output form in use (UCI's info and bestmove lines, xboard's thinking
// lines and move, the console's lines). The search reports through
// ENGINE_EVENTS (frontend/think.h) and prints nothing itself.
#pragma once
#include <cstdint>

#include "board/types.h"

struct IterationInfo;
struct Position;

// A score as xboard reads it: a mate in N moves is 100000 + N, being mated
// -100000 - N.
int XboardScore(int score);
// A search starts: the console and xboard see its position.
void ReportStart(const Position* root);
// UCI's currmove, once a search has run for a second.
void ReportRootMove(Move m, int number, int32_t elapsed);
// An iteration: UCI's multi-line report and its summary, or the console
// line (xboard's thinking line) with the best line in SAN and the mark of a
// failed iteration ("!" high, "?" low). Never ends the search.
bool ReportIteration(const IterationInfo* info);
// A search stopped inside an iteration: the line its move rests on, with
// the counts and the time at the stop (UCI's info line with depth,
// seldepth, score, nodes, nps, hashfull, time and pv, or the console line).
void ReportStopped(const IterationInfo* info);
// The engine's move: UCI's bestmove with the reply it expects (0: none),
// else the move line.
void AnnounceMove(Move best, Move reply);
// The side to move is mated or stalemated: UCI's null move, else the game's
// result in the form xboard takes as a claim.
void AnnounceNoMove(const Position* pos);
// A UCI search that found no move to give.
void AnnounceNullMove();
// The size lines of both hash tables (at a console and after "xboard").
void ReportHashSizes();
// The tables could not be had at the size asked for; in UCI's form
// ("info string") when asked.
void ReportHashRefused(int32_t megabytes, bool infoString);
