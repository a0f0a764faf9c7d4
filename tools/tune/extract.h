// Labelled positions from PGN games: the quiet positions of each game,
// with the game's result and the mover's search score from its comments.
#pragma once
#include <cstdio>

struct ExtractParams {
  int skipPlies;   // the first plies of each game are left out
  int maxGain;     // a capture search gaining more than this (centipawns) is not quiet
  FILE* held;      // when set, the positions of one opening in ten go here instead
};

struct ExtractCounts {
  long games;
  long positions;
  long heldPositions;  // of those, written to the held-out file
  long unreadable;  // games with a move that does not fit the position
};

// Reads every game of the PGN file and writes one line "FEN [result] score"
// per kept position to out (the score in white's centipawns, absent when the
// game gave none). False when the file cannot be opened.
//
// The held-out file gets whole openings: games of one opening, played with
// both colours and in several runs, share their first moves and often their
// fate, so a split by game would test the fit on what it has seen.
bool ExtractPositions(const char* pgnFile, FILE* out, const ExtractParams& p, ExtractCounts* counts);
