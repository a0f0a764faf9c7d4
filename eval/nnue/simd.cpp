#include "eval/nnue/simd.h"

#include <cstdlib>
#include <cstring>

#include "eval/nnue/arch.h"

int nnuePath = NNUE_PORTABLE;

const char* NnueAvx2Missing() {
#ifdef SORLET_NNUE_AVX2
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2")) return "the processor has no AVX2";
  return nullptr;
#else
  return "built without the AVX2 path";
#endif
}

int ChooseNnuePath() {
  const char* forced = getenv("SORLET_NNUE");
  const bool portable = forced && strcmp(forced, "portable") == 0;
  nnuePath = !portable && !NnueAvx2Missing() ? NNUE_AVX2 : NNUE_PORTABLE;
  return nnuePath;
}

const char* NnuePathName(int path) { return path == NNUE_AVX2 ? "AVX2" : "portable"; }

// Unsigned arithmetic: the wrap of int16 without an overflow in int. A
// tile of the row at a time, which the compiler keeps in registers while
// every column is added.
void UpdateColumnsPortable(int16_t* out, const int16_t* in, const int16_t* const* add, int adds,
                           const int16_t* const* sub, int subs) {
  const int TILE = 64;
  static_assert(NNUE_HIDDEN % TILE == 0, "the accumulator is whole tiles");
  for (int t = 0; t < NNUE_HIDDEN; t += TILE) {
    uint16_t v[TILE];
    for (int j = 0; j < TILE; j++) v[j] = (uint16_t)in[t + j];
    for (int k = 0; k < adds; k++)
      for (int j = 0; j < TILE; j++) v[j] = (uint16_t)(v[j] + (uint16_t)add[k][t + j]);
    for (int k = 0; k < subs; k++)
      for (int j = 0; j < TILE; j++) v[j] = (uint16_t)(v[j] - (uint16_t)sub[k][t + j]);
    for (int j = 0; j < TILE; j++) out[t + j] = (int16_t)v[j];
  }
}

static inline int Clamp(int x) { return x < 0 ? 0 : x > NNUE_QA ? NNUE_QA : x; }

// Each term fits int32 (65025 times an int16); the sum wraps as uint32.
uint32_t OutputSumPortable(const int16_t* us, const int16_t* them, const int16_t* w) {
  uint32_t sum = 0;
  for (int j = 0; j < NNUE_HIDDEN; j++) {
    const int c = Clamp(us[j]);
    sum += (uint32_t)(c * c * w[j]);
  }
  for (int j = 0; j < NNUE_HIDDEN; j++) {
    const int c = Clamp(them[j]);
    sum += (uint32_t)(c * c * w[NNUE_HIDDEN + j]);
  }
  return sum;
}
