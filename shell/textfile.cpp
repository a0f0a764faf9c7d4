#include "shell/textfile.h"

#include "shell/input.h"

int ReadTextLine(FILE* file, char* buffer) {
  int length = 0;
  bool any = false, tooLong = false;
  int c;
  while ((c = getc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (length == MAX_LINE) {
      tooLong = true;
      ungetc(c, file);
      break;
    }
    buffer[length++] = (char)c;
  }
  buffer[length] = '\0';
  if (!any) return ferror(file) ? TEXT_LINE_ERROR : TEXT_LINE_END;
  if (tooLong) return TEXT_LINE_TOO_LONG;
  // Files written on other systems end their lines with CR LF.
  while (length > 0 && buffer[length - 1] == '\r') buffer[--length] = '\0';
  return TEXT_LINE_OK;
}
