// Lines of a text file the engine was told to read (positions for "load"
// and "mt", EPD test suites).
#pragma once
#include <cstdio>

enum { TEXT_LINE_END = 0, TEXT_LINE_OK = 1, TEXT_LINE_TOO_LONG = 2, TEXT_LINE_ERROR = 3 };

// Reads one line, at most limit characters, into a buffer of limit + 1;
// the line feed that ends it is taken off the file but not stored (*ended
// tells whether there was one), anything else is kept as read. A longer line
// gives its first limit characters and TOO_LONG, the rest left unread: a
// stream without line ends (a device, say) would otherwise be read for ever.
int ReadRawTextLine(FILE* file, char* buffer, int limit, bool* ended);
// A whole line into a LINE_BUFFER-sized buffer, without its line feed and
// trailing carriage returns (files written on other systems end their lines
// with CR LF).
int ReadTextLine(FILE* file, char* buffer);
