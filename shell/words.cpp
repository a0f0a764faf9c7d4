/*
 * Splits a command line into words without copying it and reads numbers from them. A word is a
 * pointer into the caller's line, ended by a space or the terminator, so the helpers measure it
 * again when needed. The number readers stop at the first character that does not fit and ignore
 * the rest, so "12x" reads as 12.
 */
#include "shell/words.h"

#include <cstring>

const char* NextWord(const char* p) {
  while (*p != '\0' && *p != ' ') p++;
  while (*p == ' ') p++;
  return p;
}

const char* WordAt(const char* line, int n) {
  const char* p = line;
  // Trailing spaces add no word: word 1 of "go " lands on the terminator and gives nullptr.
  for (int i = 0; i < n && *p != '\0'; i++) p = NextWord(p);
  return *p != '\0' ? p : nullptr;
}

int WordLength(const char* word) {
  int n = 0;
  while (word[n] != '\0' && word[n] != ' ') n++;
  return n;
}

bool WordEquals(const char* word, const char* text) {
  int n = WordLength(word);
  // Without the length test "de" would equal "depth".
  return n == (int)strlen(text) && strncmp(word, text, n) == 0;
}

static char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

bool WordEqualsNoCase(const char* word, const char* text) {
  return SameNoCase(word, WordLength(word), text);
}

bool SameNoCase(const char* text, int length, const char* word) {
  if (length != (int)strlen(word)) return false;
  for (int i = 0; i < length; i++)
    if (Lower(text[i]) != Lower(word[i])) return false;
  return true;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ReadInt(const char* word, int32_t* value) {
  const char* p = word;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  *value = 0;
  if (!IsDigit(*p)) return false;
  // Accumulate in 64 bits and stop growing once past the 32-bit range.
  int64_t v = 0;
  // "99999999999" stops growing at 9999999999, which the clamp turns into INT32_MAX; later digits
  // are only skipped.
  for (; IsDigit(*p); p++)
    if (v <= INT32_MAX) v = v * 10 + (*p - '0');
  if (negative) v = -v;
  *value = ClampInt32((double)v);
  return true;
}

bool ReadSeconds(const char* word, double* value) {
  const double CAP = 1e12;
  const char* p = word;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  *value = 0;
  bool digits = false;
  double whole = 0;
  for (; IsDigit(*p); p++) {
    digits = true;
    if (whole < CAP) whole = whole * 10 + (*p - '0');
  }
  // The fraction as an exact integer over a power of ten, so that 2.3
  // comes out as the nearest double and not a sum of rounded tenths.
  double fraction = 0, scale = 1;
  if (*p == '.') {
    for (p++; IsDigit(*p); p++) {
      digits = true;
      // Digits past the fifteenth are skipped, which keeps fraction exact in a double.
      if (scale < 1e15) {
        fraction = fraction * 10 + (*p - '0');
        scale *= 10;
      }
    }
  }
  // ".5" and "5." pass; "-" and "." do not.
  if (!digits) return false;
  double v = whole + fraction / scale;
  if (v > CAP) v = CAP;
  *value = negative ? -v : v;
  return true;
}

int32_t ClampInt32(double value) {
  // The bounds come before the cast, which is undefined for values out of range.
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return (int32_t)value;
}
