// Checks that stay in release builds: a failed one reports like an assertion
// (condition, source unit, line) and stops the program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/require.h"

TEST(Require, FailureReportsAndStopsInEveryBuild) {
  void* nothing = nullptr;
  EXPECT_DEATH(REQUIRE(nothing != NULL), "test_require\\.cpp:[0-9]+: Assertion `nothing != NULL' failed\\.");
  int one = 1;
  REQUIRE(one == 1);  // a holding check is silent
}
