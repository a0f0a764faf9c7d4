// The node-count bench: fixed positions searched to a fixed depth from fresh
// tables through the engine's own driver. The total is the signature of the
// search's behaviour; the speed is the figure testers compare.
#pragma once
#include <cstdint>

#include "search/search.h"

struct SearchEvents;

const int BENCH_DEFAULT_DEPTH = 8;
const int BENCH_MAX_DEPTH = 63;

// Depth from a bench argument: 1 to BENCH_MAX_DEPTH written as a plain
// number (length characters of word); 0 when it is anything else.
int BenchDepthFrom(const char* word, int length);
// Searches every bench position to depth in each style, prints a line per
// position, a line per style and the Stockfish-style totals of both; the
// searches report to events. Returns the total node count. The game
// position is not touched, the style and MultiPV are restored, and no best
// line of a bench position is left behind.
int64_t RunBench(int depth, const SearchEvents* events);
// One bench search: pos on fresh tables with one line, to depth, through the
// driver in bench mode, reporting to events (none: silent). Returns the
// nodes searched; *best is the move found and *micros, when asked for, the
// time of the search (the clearing of the tables left out).
int64_t BenchSearch(Position* pos, int depth, const SearchEvents* events, Move* best,
                    int64_t* micros = nullptr);
// The fixed bench positions, for the benchmark programs.
extern const char* const BENCH_POSITIONS[];
extern const int BENCH_POSITION_COUNT;
