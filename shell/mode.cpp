/*
 * Defines the output-form flags; all start false, the console form.
 */
#include "shell/mode.h"

bool uciMode = false;
bool xboardMode = false;
bool chess960Mode = false;
