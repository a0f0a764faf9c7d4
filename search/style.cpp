#include "search/style.h"

#include "search/classic/classic.h"
#include "search/modern/evaluate.h"
#include "search/modern/modern.h"

const SearchStyle STYLES[STYLE_COUNT] = {
    {StartClassic, ClassicIteration, ClassicTimeUp, ClassicEvaluate, ForgetClassic},
    {StartModern, ModernIteration, ModernTimeUp, ModernEvaluate, ForgetModern},
};

const char* const STYLE_NAME[STYLE_COUNT + 1] = {"classic", "modern", nullptr};

int32_t searchStyle = STYLE_CLASSIC;

int StyleByName(const char* word, int length) {
  for (int s = 0; s < STYLE_COUNT; s++) {
    const char* name = STYLE_NAME[s];
    int i = 0;
    while (i < length && name[i] != '\0' && (word[i] | 0x20) == name[i]) i++;
    if (i == length && name[i] == '\0') return s;
  }
  return -1;
}
