#include "search/style.h"

int32_t searchStyle = STYLE_CLASSIC;

const char* const STYLE_NAME[STYLE_COUNT] = {"classic", "modern"};

int StyleByName(const char* word, int length) {
  for (int s = 0; s < STYLE_COUNT; s++) {
    const char* name = STYLE_NAME[s];
    int i = 0;
    while (i < length && name[i] != '\0' && (word[i] | 0x20) == name[i]) i++;
    if (i == length && name[i] == '\0') return s;
  }
  return -1;
}
