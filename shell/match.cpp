#include "shell/match.h"

#include <cstring>

bool MatchCommand(const char* line, const char* keyword, int minimum) {
  // Only the first word counts, and at most 4095 characters of it.
  int len = 0;
  while (len < 4095 && line[len] != '\0' && line[len] != ' ') len++;
  if (len < minimum) return false;
  if (len > (int)strlen(keyword)) return false;
  return strncmp(line, keyword, len) == 0;
}

const CommandRow* FindRow(const CommandRow* rows, int count, const char* line) {
  for (int i = 0; i < count; i++)
    if (MatchCommand(line, rows[i].keyword, rows[i].minimum)) return &rows[i];
  return nullptr;
}
