#include "eval/mirrortest.h"

#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "eval/classic/evaluate.h"
#include "eval/modern/evaluate.h"
#include "shell/textfile.h"
#include "shell/utils.h"

namespace {

// One evaluation of the style under test; cache is the modern style's.
typedef int (*Evaluator)(const Position* pos, ModernEvalCache* cache);

int ClassicScore(const Position* pos, ModernEvalCache*) { return Evaluate(pos, -50000, 50000); }

void TestFile(Position* pos, const char* fileName, Evaluator evaluate, ModernEvalCache* cache) {
  FILE* f = fopen(fileName, "r");
  if (!f) {
    OutF("Can't open file: %s\n", fileName);
    return;
  }
  // Pieces of at most 4095 characters, one line end taken off each: the
  // line feed when the piece ends the line, else a trailing carriage return.
  static char line[4096];
  bool ended;
  for (;;) {
    int status = ReadRawTextLine(f, line, sizeof line - 1, &ended);
    if (status == TEXT_LINE_END || status == TEXT_LINE_ERROR) break;
    size_t n = strlen(line);
    if (!ended && n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';
    OutF("%s\n", line);
    SetFen(pos, line);
    int e1 = evaluate(pos, cache);
    MirrorPosition(pos);
    int e2 = evaluate(pos, cache);
    if (e1 != e2) {
      Out("Incorrect evaluation:\n");
      OutF("e1 = %d\n", e1);
      OutF("e2 = %d\n", e2);
      break;
    }
  }
  fclose(f);
}

}  // namespace

void TestMirrorFile(Position* pos, const char* fileName) {
  TestFile(pos, fileName, ClassicScore, nullptr);
}

void TestModernMirrorFile(Position* pos, const char* fileName, ModernEvalCache* cache) {
  TestFile(pos, fileName, EvaluateModern, cache);
}
