// The two playing styles: the classic search and evaluation, and the modern
// ones in search/modern/. A search reads the setting once, at its start.
#pragma once
#include <cstdint>

enum { STYLE_CLASSIC = 0, STYLE_MODERN = 1, STYLE_COUNT = 2 };

// The style the next search plays; options and commands set it.
extern int32_t searchStyle;

extern const char* const STYLE_NAME[STYLE_COUNT];
// The style a word of length characters names (any case), or -1.
int StyleByName(const char* word, int length);
