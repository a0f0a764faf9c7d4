// The "help" command: the console commands, one line each.
#pragma once

void RunHelp(const char* line);
