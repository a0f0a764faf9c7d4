// The words of a command line and the numbers read from them. Words are
// separated by runs of spaces; nothing here writes into the line.
#pragma once
#include <cstdint>

// Start of the word after the one at p (pointing at the terminator when
// there is none).
const char* NextWord(const char* p);
// Word n of the line (0 is the command word), or nullptr when it has fewer.
const char* WordAt(const char* line, int n);
int WordLength(const char* word);
// True when the whole word at word is text.
bool WordEquals(const char* word, const char* text);
// The same without regard to ASCII case (UCI option names).
bool WordEqualsNoCase(const char* word, const char* text);
// True when the length characters at text are word, without regard to
// ASCII case (option names and values).
bool SameNoCase(const char* text, int length, const char* word);
// Decimal integer with an optional sign from the start of the word,
// saturated to 32 bits. False (and 0) when the word does not start with one.
bool ReadInt(const char* word, int32_t* value);
// Decimal fraction such as 0.5 or -3 from the start of the word, its
// magnitude capped far beyond any time. False (and 0) when there is none.
bool ReadSeconds(const char* word, double* value);
// Clamps a 64-bit or fractional figure into the 32-bit range.
int32_t ClampInt32(double value);
