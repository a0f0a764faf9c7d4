// Lines of a text file the engine was told to read (positions for "load",
// EPD test suites).
#pragma once
#include <cstdio>

enum { TEXT_LINE_END = 0, TEXT_LINE_OK = 1, TEXT_LINE_TOO_LONG = 2, TEXT_LINE_ERROR = 3 };

// Reads one whole line without its line feed and trailing carriage returns
// into a LINE_BUFFER-sized buffer. A line longer than MAX_LINE gives its
// first MAX_LINE characters and TOO_LONG, the rest left unread: a stream
// without line ends (a device, say) would otherwise be read for ever.
int ReadTextLine(FILE* file, char* buffer);
