/*
 * Turns PGN text into labelled lines, one for each quiet, scored position. ExtractPositions
 * collects the tags and movetext of a game and hands them to ProcessGame, which replays the moves
 * on one shared board. Each SAN word is matched against the generated moves, and a position is
 * judged before its move is made, so the score in the comment after that move belongs to the side
 * to move.
 */
#include "tools/tune/extract.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/modern/evaluate.h"
#include "movegen/movegen.h"
#include "movegen/movelist.h"
#include "movegen/san.h"
#include "tools/tune/quiet.h"

namespace {

struct Game {
  std::string fen;
  std::string result;
  std::string moves;  // the movetext
};

// The legal move of pos whose SAN is text (check marks and annotations
// ignored), 0 when none.
Move MoveFromSan(Position* pos, const std::string& text) {
  std::string want = text;
  while (!want.empty() && strchr("+#!?", want.back())) want.pop_back();
  if (want.empty()) return 0;
  GenerateAll(pos, 0);
  const MoveList& list = moveLists[0];
  // Copied out of the shared list, so the calls in the loop below may reuse it.
  std::vector<Move> moves;
  for (int i = 0; i < list.moveCount; i++) moves.push_back(list.entries[i].move);
  char san[MOVE_BUFFER];
  for (Move m : moves) {
    MoveToSan(pos, m, san);
    if (want != san) continue;
    // A false return means the move is illegal and is not followed by UnmakeMove.
    if (!MakeMove(pos, m)) continue;
    UnmakeMove(pos);
    return m;
  }
  return 0;
}

// A comment's leading score such as "+0.25/6" or "-M3/9": centipawns, or
// false for a mate score or none.
bool CommentScore(const std::string& comment, int* cp) {
  const char* s = comment.c_str();
  while (*s == ' ') s++;
  if (*s != '+' && *s != '-') return false;
  if (s[1] == 'M') return false;
  char* end;
  const double pawns = strtod(s, &end);
  // The slash must follow the number directly. "-0.25/6" gives -25 - 0.5, cut to -25: the half
  // makes the cast round to nearest.
  if (end == s || *end != '/') return false;
  *cp = (int)(pawns * 100.0 + (pawns >= 0 ? 0.5 : -0.5));
  return true;
}

// One opening in ten, by a hash of its FEN tag (empty for the start position).
bool HeldOutOpening(const std::string& fen) {
  // Depends on the FEN text alone, so an opening falls on the same side in every file and run. The
  // unsigned product simply wraps.
  uint32_t h = 2166136261u;
  for (unsigned char c : fen) h = (h ^ c) * 16777619u;
  return h % 10 == 9;
}

void ProcessGame(const Game& g, Position* pos, ModernEvalCache* cache, FILE* out,
                 const ExtractParams& p, ExtractCounts* counts) {
  const bool held = p.held && HeldOutOpening(g.fen);
  if (held) out = p.held;
  // Any other result, such as "*", has no label; the game is passed over without being counted.
  const char* label = g.result == "1-0" ? "1.0" : g.result == "0-1" ? "0.0" : g.result == "1/2-1/2" ? "0.5" : nullptr;
  if (!label) return;
  if (g.fen.empty()) SetStartPosition(pos);
  else if (!SetFen(pos, g.fen.c_str())) {
    counts->unreadable++;
    return;
  }
  // A set-up without one king a side is no game of chess.
  if (pos->count[WK] != 1 || pos->count[BK] != 1) {
    counts->unreadable++;
    return;
  }
  counts->games++;
  // Tokens: moves, with the comment that follows each.
  std::vector<std::pair<std::string, std::string>> plies;
  const std::string& t = g.moves;
  size_t i = 0;
  while (i < t.size()) {
    if (isspace((unsigned char)t[i])) {
      i++;
    } else if (t[i] == '{') {
      const size_t end = t.find('}', i);
      const std::string comment = t.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      // Only the first comment after a move is kept, and one before the first move is dropped.
      if (!plies.empty() && plies.back().second.empty()) plies.back().second = comment;
      i = end == std::string::npos ? t.size() : end + 1;
    } else {
      size_t end = i;
      while (end < t.size() && !isspace((unsigned char)t[end]) && t[end] != '{') end++;
      std::string word = t.substr(i, end - i);
      i = end;
      if (isdigit((unsigned char)word[0]) || word == "*") continue;  // move numbers and results
      plies.push_back({word, ""});
    }
  }
  char fen[FEN_BUFFER];
  for (size_t n = 0; n < plies.size(); n++) {
    if (pos->undo_count >= MAX_UNDO - 1) pos->undo_count = 0;  // a long game: the history is not needed
    const Move m = MoveFromSan(pos, plies[n].first);
    if (!m) {
      // Positions written before the bad move stay in the output, so such a game counts both as
      // read and as unreadable.
      counts->unreadable++;
      return;
    }
    int cp;
    const bool scored = CommentScore(plies[n].second, &cp);
    if ((int)n >= p.skipPlies && !IsTactical(m) && scored &&
        !InCheck(pos) && CaptureGain(pos, cache) <= p.maxGain) {
      // The comment's score is the mover's: +0.30 with black to move is written as -30.
      fprintf(out, "%s [%s] %d\n", GetFen(pos, fen), label, pos->side == WHITE ? cp : -cp);
      counts->positions++;
      counts->heldPositions += held;
    }
    MakeMove(pos, m);
  }
}

}  // namespace

bool ExtractPositions(const char* pgnFile, FILE* out, const ExtractParams& p, ExtractCounts* counts) {
  FILE* f = fopen(pgnFile, "r");
  if (!f) return false;
  Position* pos = NewPosition();
  ModernEvalCache* cache = new ModernEvalCache;
  ClearModernEvalCache(cache);
  Game g;
  bool inMoves = false;
  char line[4096];
  while (fgets(line, sizeof line, f)) {
    if (line[0] == '[') {
      // A tag line after movetext starts the next game, so the finished one is processed and
      // cleared first.
      if (inMoves) {
        ProcessGame(g, pos, cache, out, p, counts);
        g = Game();
        inMoves = false;
      }
      char value[4096];
      if (sscanf(line, "[FEN \"%4095[^\"]\"]", value) == 1) g.fen = value;
      else if (sscanf(line, "[Result \"%4095[^\"]\"]", value) == 1) g.result = value;
    } else if (line[0] != '\n' && line[0] != '\r') {
      inMoves = true;
      g.moves += line;
      g.moves += ' ';
    }
  }
  // No tag line follows the last game, so it is processed here.
  if (inMoves) ProcessGame(g, pos, cache, out, p, counts);
  delete cache;
  FreePosition(pos);
  fclose(f);
  return true;
}
