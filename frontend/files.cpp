// The rows that read files named on the command line: "load" (a FEN from a
// numbered line), "mt" (the evaluation symmetry test) and "epdtest".
#include <cstdio>
#include <sys/stat.h>

#include "frontend/files.h"

#include "board/position.h"
#include "eval/mirrortest.h"
#include "frontend/gamefen.h"
#include "frontend/state.h"
#include "frontend/think.h"
#include "shell/textfile.h"
#include "shell/utils.h"
#include "shell/words.h"
#include "tools/epd.h"

// The word at word as a file name in a buffer of its own.
static const char* FileName(const char* word) {
  static char name[LINE_BUFFER];
  int n = WordLength(word);
  for (int i = 0; i < n; i++) name[i] = word[i];
  name[n] = '\0';
  return name;
}

// Opens a regular file for reading. Anything else counts as unopenable: a
// directory fails only when read, a device such as /dev/zero never ends.
static FILE* OpenTextFile(const char* name) {
  // Asked before opening, since opening a named pipe can block.
  struct stat info;
  if (stat(name, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  return fopen(name, "r");
}

// Reads one whole line into a LINE_BUFFER buffer (a longer line keeps its
// first MAX_LINE characters, the rest is passed over). False at the end.
static bool ReadWholeLine(FILE* file, char* buffer) {
  static char rest[LINE_BUFFER];
  int status = ReadTextLine(file, buffer);
  // A regular file ends, so the rest of an overlong line can be read off.
  for (int more = status; more == TEXT_LINE_TOO_LONG;) more = ReadTextLine(file, rest);
  return status == TEXT_LINE_OK || status == TEXT_LINE_TOO_LONG;
}

void RunLoad(const char* line) {
  static char text[LINE_BUFFER];
  const char* word = WordAt(line, 1);
  if (!word) return;
  const char* name = FileName(word);
  int32_t number = 1;
  const char* numberWord = WordAt(line, 2);
  if (numberWord) ReadInt(numberWord, &number);
  FILE* file = OpenTextFile(name);
  if (!file) {
    OutF("Can't open file: %s\n", name);
    return;
  }
  bool found = number >= 1;
  for (int64_t i = 1; found && i <= number; i++) found = ReadWholeLine(file, text);
  fclose(file);
  if (!found) {
    Out("Incorrect line number\n");
    return;
  }
  OutF("%s\n", text);
  SetGameFen(text);
}

void RunMirrorTest(const char* line) {
  const char* word = WordAt(line, 1);
  if (!word) return;
  const char* name = FileName(word);
  FILE* file = OpenTextFile(name);
  if (!file) {
    OutF("Can't open file: %s\n", name);
    return;
  }
  fclose(file);
  TestMirrorFile(gamePosition, name);
}

void RunEpdtest(const char* line) {
  const char* word = WordAt(line, 1);
  if (!word) {
    Out("usage: epdtest <file.epd> <seconds>\n");
    return;
  }
  const char* name = FileName(word);
  FILE* file = OpenTextFile(name);
  if (!file) {
    OutF("Unable to open file: %s\n", name);
    return;
  }
  double seconds = EPD_DEFAULT_SECONDS;
  int32_t streak = EPD_DEFAULT_STREAK;
  const char* secondsWord = WordAt(line, 2);
  if (secondsWord) ReadSeconds(secondsWord, &seconds);
  const char* streakWord = WordAt(line, 3);
  if (streakWord) ReadInt(streakWord, &streak);
  // The time per position stays the budget of later moves, as a clock's would.
  moveBudget = EpdTimeLimit(seconds);
  RunEpdSuite(gamePosition, file, streak, moveBudget, &ENGINE_EVENTS);
  fclose(file);
}
