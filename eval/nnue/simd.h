// The two code paths of the network's arithmetic, portable C++ and AVX2,
// which compute the same integers; one is chosen per process at start-up.
#pragma once
#include <cstdint>

// The AVX2 path exists on x86 unless the build asks for the portable one
// alone (CMake option SORLET_NNUE_PORTABLE).
#if !defined(SORLET_NNUE_PORTABLE) && (defined(__x86_64__) || defined(__i386__))
#define SORLET_NNUE_AVX2 1
#endif

enum { NNUE_PORTABLE = 0, NNUE_AVX2 = 1 };

// The path in use: portable until ChooseNnuePath picks one. Process-wide,
// like the net; tests set it to compare the two.
extern int nnuePath;

// Why the AVX2 path cannot run in this process (not built, or a processor
// without it), or nullptr when it can.
const char* NnueAvx2Missing();
// Picks AVX2 where it can run, unless the environment variable SORLET_NNUE
// is "portable"; sets nnuePath and returns it. Called once at start-up.
int ChooseNnuePath();
const char* NnuePathName(int path);

// out = in + the add columns - the sub columns, each NNUE_HIDDEN int16,
// wrapping as int16 does; out may be in.
void UpdateColumnsPortable(int16_t* out, const int16_t* in, const int16_t* const* add, int adds,
                           const int16_t* const* sub, int subs);
// The output's sum for one bucket's weights w (2 * NNUE_HIDDEN of them, each
// within the loader's bound): the clamped, squared us and them values times
// their weights, modulo 2^32.
uint32_t OutputSumPortable(const int16_t* us, const int16_t* them, const int16_t* w);

#ifdef SORLET_NNUE_AVX2
void UpdateColumnsAvx2(int16_t* out, const int16_t* in, const int16_t* const* add, int adds,
                       const int16_t* const* sub, int subs);
uint32_t OutputSumAvx2(const int16_t* us, const int16_t* them, const int16_t* w);
#endif

inline void UpdateColumns(int16_t* out, const int16_t* in, const int16_t* const* add, int adds,
                          const int16_t* const* sub, int subs) {
#ifdef SORLET_NNUE_AVX2
  if (nnuePath == NNUE_AVX2) return UpdateColumnsAvx2(out, in, add, adds, sub, subs);
#endif
  UpdateColumnsPortable(out, in, add, adds, sub, subs);
}

inline uint32_t OutputSum(const int16_t* us, const int16_t* them, const int16_t* w) {
#ifdef SORLET_NNUE_AVX2
  if (nnuePath == NNUE_AVX2) return OutputSumAvx2(us, them, w);
#endif
  return OutputSumPortable(us, them, w);
}
