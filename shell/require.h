// Checks that stay in every build, release included: what the heap did not
// give is reported as a failed assertion (condition, source unit, line) and
// the program stops, rather than a null pointer being used later.
#pragma once

[[noreturn]] void RequireFailed(const char* condition, const char* file, int line);

#define REQUIRE(condition) ((condition) ? (void)0 : RequireFailed(#condition, __FILE__, __LINE__))
