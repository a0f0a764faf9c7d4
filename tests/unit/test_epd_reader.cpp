// The EPD runner's line reader, time budget and move judge.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include "tools/epd.h"
#include "shell/textfile.h"
#include "shell/utils.h"
#include "search/limits.h"

// Tests how text lines are read and how seconds become a search budget. Temporary files feed exact
// bytes to ReadTextLine, which strips line ends and fills this shared buffer, and to
// ReadRawTextLine, which works in pieces and keeps carriage returns. The status tells a line, the
// end, an overlong line and a read error apart.
static char buffer[LINE_BUFFER];

// tmpfile opens in binary mode, so "\r\n" reaches the reader unchanged. The caller closes the
// file, which also deletes it.
static FILE* FileWith(const std::string& bytes) {
  FILE* f = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), f);
  rewind(f);
  return f;
}

TEST(EpdReader, WholeLinesWithoutLineEnds) {
  std::string longLine(5000, 'a');
  FILE* f = FileWith("first\r\n\n" + longLine + "\nlast without end");
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_OK);
  EXPECT_STREQ(buffer, "first");
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_OK);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_OK);
  EXPECT_EQ(std::string(buffer), longLine);
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_OK);
  EXPECT_STREQ(buffer, "last without end");
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_END);
  // The end must be reported again on a further call.
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_END);
  fclose(f);
}

TEST(EpdReader, OverlongLineStopsTheReader) {
  // Exactly MAX_LINE characters still fit; two more do not.
  std::string exact(MAX_LINE, 'b');
  FILE* f = FileWith(exact + "\n" + exact + "cc\n");
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_OK);
  EXPECT_EQ(std::string(buffer).size(), (size_t)MAX_LINE);
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_TOO_LONG);
  fclose(f);
}

TEST(EpdReader, EndlessStreamWithoutLineEnds) {
  // Zero bytes without end: neither a newline nor the end of the file ever stops the read, so the
  // length limit must.
  FILE* f = fopen("/dev/zero", "r");
  if (f == NULL) GTEST_SKIP() << "no /dev/zero here";
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_TOO_LONG);
  fclose(f);
}

TEST(EpdReader, DirectoryIsAReadError) {
  // Where a directory can be opened, reading it fails, and that must not pass for an ordinary end.
  FILE* f = fopen(SORLET_TEST_DATA, "r");
  if (f == NULL) GTEST_SKIP() << "directories cannot be opened as files here";
  EXPECT_EQ(ReadTextLine(f, buffer), TEXT_LINE_ERROR);
  fclose(f);
}

TEST(EpdReader, BlankLines) {
  EXPECT_TRUE(IsBlankEpdLine(""));
  EXPECT_TRUE(IsBlankEpdLine(" \t \r"));
  EXPECT_FALSE(IsBlankEpdLine("  8/8/8/8/8/8/8/8 w"));
}

TEST(EpdTime, BudgetFromSeconds) {
  // Fractions of a millisecond are dropped: 0.0019 s is 1.9 ms and gives 1. Negative values and
  // NaN give 0, and a full day already counts as unlimited.
  struct { double seconds; int32_t ms; } cases[] = {
    {1.0, 1000}, {0.5, 500}, {0.0019, 1}, {2.9999, 2999},
    {0.0, 0}, {-1.0, 0}, {-1e300, 0}, {NAN, 0}, {-INFINITY, 0},
    {86400.0, INFINITE_TIME}, {1e12, INFINITE_TIME}, {INFINITY, INFINITE_TIME},
  };
  for (const auto& c : cases) EXPECT_EQ(EpdTimeLimit(c.seconds), c.ms) << c.seconds;
}

// The raw reader behind both: pieces of at most the limit, line ends told
// apart, carriage returns kept as read.
TEST(TextLines, RawPiecesKeepWhatWasRead) {
  FILE* f = FileWith("abcdefghijkl\r\nxy\r");
  // Ten characters and the terminating zero.
  char piece[11];
  bool ended = true;
  EXPECT_EQ(ReadRawTextLine(f, piece, 10, &ended), TEXT_LINE_TOO_LONG);
  EXPECT_STREQ(piece, "abcdefghij");
  EXPECT_FALSE(ended);
  EXPECT_EQ(ReadRawTextLine(f, piece, 10, &ended), TEXT_LINE_OK);
  EXPECT_STREQ(piece, "kl\r");
  EXPECT_TRUE(ended);
  EXPECT_EQ(ReadRawTextLine(f, piece, 10, &ended), TEXT_LINE_OK);
  EXPECT_STREQ(piece, "xy\r");
  // The last piece is a good line, yet no newline closed it, so the flag is false.
  EXPECT_FALSE(ended);
  EXPECT_EQ(ReadRawTextLine(f, piece, 10, &ended), TEXT_LINE_END);
  fclose(f);
}
