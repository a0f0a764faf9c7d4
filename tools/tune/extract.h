// Labelled positions from PGN games: the quiet positions of each game,
// with the game's result and the mover's search score from its comments.
#pragma once
#include <cstdio>

struct ExtractParams {
  int skipPlies;   // the first plies of each game are left out
  int maxGain;     // a capture search gaining more than this (centipawns) is not quiet
};

struct ExtractCounts {
  long games;
  long positions;
  long unreadable;  // games with a move that does not fit the position
};

// Reads every game of the PGN file and writes one line "FEN [result] score"
// per kept position to out (the score in white's centipawns, absent when the
// game gave none). False when the file cannot be opened.
bool ExtractPositions(const char* pgnFile, FILE* out, const ExtractParams& p, ExtractCounts* counts);
