#include "eval/mirrortest.h"

#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "eval/eval.h"
#include "shell/utils.h"

void TestMirrorFile(Position* pos, const char* fileName) {
  FILE* f = fopen(fileName, "r");
  if (!f) {
    OutF("Can't open file: %s\n", fileName);
    return;
  }
  static char line[4096];
  while (fgets(line, sizeof line, f)) {
    size_t n = strlen(line);
    if (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[n - 1] = '\0';
    OutF("%s\n", line);
    SetFen(pos, line);
    int e1 = Evaluate(pos, -50000, 50000);
    MirrorPosition(pos);
    int e2 = Evaluate(pos, -50000, 50000);
    if (e1 != e2) {
      Out("Incorrect evaluation:\n");
      OutF("e1 = %d\n", e1);
      OutF("e2 = %d\n", e2);
      break;
    }
  }
  fclose(f);
}
