/*
 * Supplies the starting positions of the games. LoadBook filters a file into FEN strings once, and
 * SetOpening draws one and plays random moves on it. Every draw comes from the DataRng passed in,
 * so the number and order of draws are part of what makes a game repeatable.
 */
#include "tools/datagen/opening.h"

#include <cstdio>
#include <cstring>

#include "board/legality.h"
#include "board/position.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"

uint64_t NextRandom(DataRng* rng) {
  uint64_t z = (rng->state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int RandomBelow(DataRng* rng, int n) { return (int)(NextRandom(rng) % (uint64_t)n); }

DataRng GameRng(uint64_t seed, uint64_t game) {
  // Two rounds of mixing: neighbouring seeds and game numbers share nothing.
  DataRng r = {seed};
  r.state = NextRandom(&r) ^ game;
  NextRandom(&r);
  return r;
}

bool LoadBook(const char* path, Book* book, int* skipped) {
  FILE* f = fopen(path, "r");
  if (!f) return false;
  Position* pos = NewPosition();
  char line[1024];
  *skipped = 0;
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = 0;
    // Blank lines are passed over without counting as skipped.
    if (line[strspn(line, " \t")] == 0) continue;
    // A line cut by the buffer is no line of the book.
    const bool whole = strlen(line) < sizeof line - 1 || feof(f);
    if (whole && SetFen(pos, line) == 1 && IsPlayablePosition(pos, line) && HasLegalMove(pos, 0)) {
      char fen[FEN_BUFFER];
      book->fens.push_back(GetFen(pos, fen));
    } else {
      ++*skipped;
      // Reads off the rest of an overlong line, so that its tail is not taken for a line of its
      // own.
      if (!whole) {
        int c;
        while ((c = fgetc(f)) != EOF && c != '\n') {}
      }
    }
  }
  FreePosition(pos);
  fclose(f);
  return true;
}

bool SetOpening(Position* pos, const Book& book, int plies, DataRng* rng) {
  if (book.fens.empty()) SetStartPosition(pos);
  else SetFen(pos, book.fens[RandomBelow(rng, (int)book.fens.size())].c_str());
  for (int i = 0; i < plies; i++) {
    GenerateAll(pos, 0);
    const MoveList& list = moveLists[0];
    std::vector<Move> legal;
    for (int k = 0; k < list.moveCount; k++) {
      const Move m = list.entries[k].move;
      // The generated list can hold illegal moves. MakeMove refuses those, and only an accepted
      // move has to be unmade.
      if (!MakeMove(pos, m)) continue;
      UnmakeMove(pos);
      legal.push_back(m);
    }
    // Mate or stalemate on the way; pos keeps the moves played so far.
    if (legal.empty()) return false;
    MakeMove(pos, legal[RandomBelow(rng, (int)legal.size())]);
  }
  return true;
}
