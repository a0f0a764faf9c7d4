// What the EPD runner takes in: whole lines of the test file and the budget.
#include "tools/epd.h"
#include "search/control.h"
#include "shell/utils.h"

int ReadEpdLine(FILE* file, char* buffer) {
  int length = 0;
  bool any = false, tooLong = false;
  int c;
  while ((c = getc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    // The rest of an overlong line is left unread: a stream without line
    // ends (a device, say) would otherwise be read for ever.
    if (length == MAX_LINE) {
      tooLong = true;
      break;
    }
    buffer[length++] = (char)c;
  }
  buffer[length] = '\0';
  if (!any) return ferror(file) ? EPD_LINE_ERROR : EPD_LINE_END;
  if (tooLong) return EPD_LINE_TOO_LONG;
  // Files written on other systems end their lines with CR LF.
  while (length > 0 && buffer[length - 1] == '\r') buffer[--length] = '\0';
  return EPD_LINE_OK;
}

bool IsBlankEpdLine(const char* line) {
  for (; *line; line++)
    if (*line != ' ' && *line != '\t' && *line != '\r' && *line != '\f' && *line != '\v')
      return false;
  return true;
}

int32_t EpdTimeLimit(double seconds) {
  if (!(seconds > 0.0)) return 0;  // also catches NaN
  double ms = seconds * 1000.0;
  if (ms >= (double)INFINITE_TIME) return INFINITE_TIME;
  return (int32_t)ms;
}
