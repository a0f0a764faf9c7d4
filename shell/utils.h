// Chief header of the shell: output, input and the clock.
#pragma once
#include "shell/output.h"
#include "shell/input.h"
#include "shell/clock.h"
