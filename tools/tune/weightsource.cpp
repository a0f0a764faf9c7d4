/*
 * Writes the weights as a C++ source file and reads such a file back. The reader ignores layout
 * and group names and relies solely on the order of the S(mg, eg) values, which the printer takes
 * from WEIGHT_GROUPS.
 */
#include "tools/tune/weightsource.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "eval/modern/weights.h"

void PrintWeightsSource(FILE* out, const Score* w) {
  fprintf(out,
          "// The modern evaluation's weights, written by sorlet_tune (see doc/tuning.md):\n"
          "// regenerate them rather than edit by hand.\n"
          "#include \"eval/modern/weights.h\"\n\n"
          "const Score MODERN_WEIGHTS[] = {\n");
  for (int g = 0; g < WEIGHT_GROUP_COUNT; g++) {
    const WeightGroup& group = WEIGHT_GROUPS[g];
    fprintf(out, "  // %s\n", group.name);
    for (int i = 0; i < group.size; i++) {
      const Score s = w[group.first + i];
      // With perLine 4 and size 6, rows start at i = 0 and 4 and end at 3 and 5.
      const bool first = i % group.perLine == 0;
      const bool last = i % group.perLine == group.perLine - 1 || i == group.size - 1;
      fprintf(out, "%sS(%4d, %4d),%s", first ? "  " : " ", MgOf(s), EgOf(s), last ? "\n" : "");
    }
  }
  fprintf(out, "};\n");
}

bool ReadWeightsSource(const char* fileName, Score* w) {
  FILE* f = fopen(fileName, "r");
  if (!f) return false;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  fclose(f);
  int count = 0;
  for (size_t at = text.find("S("); at != std::string::npos; at = text.find("S(", at + 2)) {
    int mg, eg;
    if (sscanf(text.c_str() + at, "S(%d ,%d )", &mg, &eg) != 2) return false;
    // Checked before the store, so a surplus value cannot write past w. On failure w may already
    // be partly overwritten.
    if (count == W_COUNT) return false;
    w[count++] = S(mg, eg);
  }
  return count == W_COUNT;
}
