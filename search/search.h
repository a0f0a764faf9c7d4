// Chief header of the search: the drivers, the root search and the report.
#pragma once
#include "search/control.h"
#include "search/tt.h"

struct Position;

// The deepest iteration.
const int LAST_ITERATION = 63;

// What a driver does with each finished iteration: report it (pos is the
// search's copy of the root, depth the depth tried, mark "!", "?" or "")
// and say whether the search ends here.
typedef bool (*IterationReport)(const Position* pos, int depth, int score, const char* mark);

// The one iterative-deepening driver: searches a private copy of pos in the
// given mode within the limits of searchControl, echoing the position (not
// for an EPD position) and reporting each iteration (PrintPV unless a report
// is given). Returns the move to play without playing it: the best of the
// last finished iteration, else the best found so far, else the first legal
// move; 0 only when there is no legal move or the search was aborted.
Move RunSearch(Position* pos, int mode, IterationReport report = nullptr);
// Thinks for the side to move, announces the answer and plays it on pos.
void Think(Position* pos);
// The reply the last search expects to its move best on pos (legal there),
// or 0; pos is left as it was.
Move ExpectedReply(Position* pos, Move best);
// Analyses pos until stopped; pos is left unchanged by the search itself.
void Analyze(Position* pos);
// Resets mode, stop request, counters and start time for a new search.
void StartSearch(int mode);
// Copies the main thread's root line (row 0 of its PV table) into bestLine.
void SaveBestLine();
// A score as xboard reads it: a mate in N moves is 100000 + N, being mated
// -100000 - N.
int XboardScore(int score);
// Prints the iteration report; mark is "!", "?" or "".
void PrintPV(const Position* pos, int depth, int score, const char* mark);
