// The output form the engine speaks in: the console's, xboard's or UCI's.
// Set by the front-end (and at start-up when input is a pipe); read by every
// layer that prints.
#pragma once

// UCI form: no prompt, no hash-size lines, "info" reports and "bestmove".
extern bool uciMode;
// xboard form: no prompt; the reports keep the console form.
extern bool xboardMode;
// Chess960 form (UCI_Chess960, xboard's "variant fischerandom"): castling
// read and written as the king taking its own rook (O-O under xboard), and
// KQkq in a FEN meaning the outermost rooks.
extern bool chess960Mode;
