// The output form the engine speaks in: the console's, xboard's or UCI's.
// Set by the front-end (and at start-up when input is a pipe); read by every
// layer that prints.
#pragma once

// UCI form: no prompt, no hash-size lines, "info" reports and "bestmove".
extern bool uciMode;
// xboard form: no prompt; the reports keep the console form.
extern bool xboardMode;
