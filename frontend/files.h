// The rows that read files named on the command line: "load" (a FEN from a
// numbered line), "mt" (the evaluation symmetry test) and "epdtest".
#pragma once

void RunLoad(const char* line);
void RunMirrorTest(const char* line);
// "epdtest file [seconds [streak]]".
void RunEpdtest(const char* line);
