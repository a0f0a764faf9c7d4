/*
 * Reads a text file line by line under a length cap, reporting end, error and overlong lines as
 * separate statuses.
 */
#include "shell/textfile.h"

#include "shell/input.h"

int ReadRawTextLine(FILE* file, char* buffer, int limit, bool* ended) {
  int length = 0;
  bool any = false, tooLong = false;
  *ended = false;
  int c;
  while ((c = getc(file)) != EOF) {
    any = true;
    if (c == '\n') {
      *ended = true;
      break;
    }
    // Tested after the line feed, so a line of exactly limit characters is still OK.
    if (length == limit) {
      tooLong = true;
      ungetc(c, file);
      break;
    }
    buffer[length++] = (char)c;
  }
  buffer[length] = '\0';
  // An empty line has set any and counts as a line.
  if (!any) return ferror(file) ? TEXT_LINE_ERROR : TEXT_LINE_END;
  return tooLong ? TEXT_LINE_TOO_LONG : TEXT_LINE_OK;
}

int ReadTextLine(FILE* file, char* buffer) {
  bool ended;
  int status = ReadRawTextLine(file, buffer, MAX_LINE, &ended);
  if (status != TEXT_LINE_OK) return status;
  int length = 0;
  while (buffer[length] != '\0') length++;
  while (length > 0 && buffer[length - 1] == '\r') buffer[--length] = '\0';
  return TEXT_LINE_OK;
}
