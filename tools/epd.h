// The EPD test runner: searches each position of a test file against a time
// limit and scores whether the expected move ("bm", or "am" inverted) is found.
#pragma once
#include <cstdio>
#include <cstdint>
#include "board/types.h"

struct Position;
struct SearchEvents;

// Default required streak and seconds when the "epdtest" command gives none.
const int EPD_DEFAULT_STREAK = 3;
const double EPD_DEFAULT_SECONDS = 1.0;

// Runs every line of an open EPD file on game (the game position), which is
// restored after, with budget ms per position; the searches report to and
// read input through events, each iteration marked with the judge's verdict.
void RunEpdSuite(Position* game, FILE* file, int streak, int32_t budget, const SearchEvents* events);
// Searches one position until the expected move has been confirmed at
// `streak` successive depths, the time is used or a command stops it.
// Adds to *total and *solved and sets *t to the solving time in seconds.
int TestEpdPosition(Position* pos, const char* line, int streak, int32_t budget,
                    const SearchEvents* events, int* total, int* solved, double* t);

// Budget in milliseconds for a time per position in seconds: negative, zero
// and unreadable times give 0, absurd ones are capped at one day.
int32_t EpdTimeLimit(double seconds);

// True when the line contains no field text at all (only blanks).
bool IsBlankEpdLine(const char* line);
// True when move m of pos is what the EPD line asks for: its SAN or
// coordinate text occurs in the line, inverted for an "am" line without "bm".
bool IsExpectedMove(const Position* pos, Move m, const char* line);
