// Where the self-play games start: a line of an EPD book, then a few
// random legal plies, all drawn from a generator seeded per game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Position;

// splitmix64: a tiny generator whose every seed is a good one.
struct DataRng {
  uint64_t state;
};
uint64_t NextRandom(DataRng* rng);
// Uniform in 0..n-1 (n >= 1).
int RandomBelow(DataRng* rng, int n);
// The generator of one game: the same seed and game number give the same game,
// whichever worker plays it.
DataRng GameRng(uint64_t seed, uint64_t game);

struct Book {
  std::vector<std::string> fens;
};

// The playable positions of an EPD (or FEN) file, in order; *skipped
// counts the lines that are none. False when the file cannot be read.
bool LoadBook(const char* path, Book* book, int* skipped);
// Sets pos to a random line of the book (the start position for an empty
// book) and plays plies random legal moves on it. False when a random ply
// found no legal move: the caller draws again.
bool SetOpening(Position* pos, const Book& book, int plies, DataRng* rng);
