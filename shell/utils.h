// Chief header of the shell: output, input, the clock and the move lists.
#pragma once
#include "shell/output.h"
#include "shell/input.h"
#include "shell/clock.h"
#include "shell/movelist.h"
