/*
 * Prints the console's command summary from a fixed table of text lines, in table order and
 * whatever dialect is in use. The table is plain text: nothing here ties it to the command rows,
 * so a changed name or abbreviation has to be carried over by hand. The brackets mirror a row's
 * minimum length: UNDO_ROW's 1 shows as (u) and REMOVE_ROW's 3 as (rem), while setboard, whose 8
 * is its whole length, has none.
 */
#include "frontend/help.h"

#include "shell/output.h"

// Kept in step with the command table and the README's list.
static const char* const HELP_LINES[] = {
    "Commands (shortest abbreviation in brackets):",
    "  e2e4, e7e8q, e1g1       play a move (castling: the king's move)",
    "  new                     start a new game from the initial position",
    "  force                   play the moves entered for both sides, no answer",
    "  go                      think and move (UCI limits: wtime, btime, winc, binc,",
    "                          movestogo, movetime, depth, nodes, mate, infinite)",
    "  ?                       while thinking: move now",
    "  analyze (an)            analyse until exit, stop or new",
    "  st S                    time budget per move in seconds (not a fixed time)",
    "  time C (ti)             remaining centiseconds; the budget is a share",
    "  undo (u), remove (rem)  take back one or two half-moves",
    "  setboard FEN            set a position",
    "  position startpos|fen FEN [moves ...]  set a position (UCI form)",
    "  fen                     print the position as FEN",
    "  board (b)               print the board",
    "  attacks (a)             how many pieces of each side attack each square",
    "  list (l)                the legal moves",
    "  eval (e)                static evaluation, centipawns for the side to move",
    "  rep                     how often the position has occurred",
    "  mirror (mi)             replace the position by its colour-swapped mirror",
    "  load FILE N (lo)        set the position from line N of a file of FENs",
    "  mt FILE                 evaluation symmetry test over a file of FENs",
    "  perft N (pe)            count the legal move tree to depth N; exit stops it",
    "  epdtest FILE [S] [N] (epd)  run an EPD test suite, S seconds per position",
    "  bench [D]               bench to depth D (default 8): node count and speed",
    "  memory N                both hash tables anew at N MB in all",
    "  style [S]               playing style: classic (the default) or modern",
    "  test (t)                print two fixed bitboards",
    "  xboard, uci             switch to the xboard or UCI form",
    "  help                    this list",
    "  quit (q)                end the engine (so does the end of input)",
};

// The argument is there to fit the handler form the command rows use; it is ignored, so words
// after the command change nothing.
void RunHelp(const char*) {
  // The loop takes its length from the array, so a new entry needs no count changed. Entries go
  // through %s, so a percent sign in one would print as it stands, and the line end is added here.
  for (const char* line : HELP_LINES) OutF("%s\n", line);
}
