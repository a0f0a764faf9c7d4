// The Style option in every form the engine is told it: UCI "setoption",
// xboard "option Style=...", the console "style" and "-style" at start-up.
#include "frontend/commands.h"
#include "frontend/state.h"
#include "search/style.h"
#include "shell/utils.h"
#include "shell/words.h"

bool SetStyleOption(const char* value, int length) {
  int style = value ? StyleByName(value, length) : -1;
  if (style < 0) {
    const char* prefix = uciMode ? "info string " : xboardMode ? "Error (bad value): " : "";
    OutF("%sUnknown style '%.*s': Style is classic or modern\n", prefix, value ? length : 0,
         value ? value : "");
    return false;
  }
  searchStyle = style;
  return true;
}

bool SetoptionStyle(const char* line) {
  const char* name = WordAt(line, 2);
  if (!name || !WordEqualsNoCase(name, "Style")) return false;
  const char* value = WordAt(line, 4);
  SetStyleOption(value, value ? WordLength(value) : 0);
  return true;
}

void RunOption(const char* line) {
  const char* word = WordAt(line, 1);
  if (!word) return;
  static const char NAME[] = "style=";
  int i = 0;
  while (NAME[i] != '\0' && (word[i] | 0x20) == NAME[i]) i++;
  // Options the engine never offered are not its business.
  if (NAME[i] != '\0') return;
  SetStyleOption(word + i, WordLength(word + i));
}

void RunStyle(const char* line) {
  const char* word = WordAt(line, 1);
  if (!word) {
    OutF("style %s\n", STYLE_NAME[searchStyle]);
    return;
  }
  SetStyleOption(word, WordLength(word));
}
