/*
 * Holds the two output-form flags, both off until code elsewhere sets them.
 */
#include "shell/mode.h"

bool uciMode = false;
bool xboardMode = false;
