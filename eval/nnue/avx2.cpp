// The AVX2 path: compiled for AVX2 function by function, so that the rest
// of the program runs on any x86-64; called only when the processor has it.
#include "eval/nnue/simd.h"

#ifdef SORLET_NNUE_AVX2
#include <immintrin.h>

#include "eval/nnue/arch.h"

#define AVX2 __attribute__((target("avx2")))

// Rows of 16 int16 per register; a tile of them stays in registers while
// every column is added.
const int LANES = 16;
const int TILE = 128;
static_assert(NNUE_HIDDEN % TILE == 0, "the accumulator is whole tiles");

AVX2 void UpdateColumnsAvx2(int16_t* out, const int16_t* in, const int16_t* const* add, int adds,
                            const int16_t* const* sub, int subs) {
  for (int t = 0; t < NNUE_HIDDEN; t += TILE) {
    __m256i r[TILE / LANES];
    for (int i = 0; i < TILE / LANES; i++)
      r[i] = _mm256_loadu_si256((const __m256i*)(in + t + LANES * i));
    for (int k = 0; k < adds; k++)
      for (int i = 0; i < TILE / LANES; i++)
        r[i] = _mm256_add_epi16(r[i], _mm256_loadu_si256((const __m256i*)(add[k] + t + LANES * i)));
    for (int k = 0; k < subs; k++)
      for (int i = 0; i < TILE / LANES; i++)
        r[i] = _mm256_sub_epi16(r[i], _mm256_loadu_si256((const __m256i*)(sub[k] + t + LANES * i)));
    for (int i = 0; i < TILE / LANES; i++)
      _mm256_storeu_si256((__m256i*)(out + t + LANES * i), r[i]);
  }
}

// c * w fits int16 for a clamped c and a weight within the bound; the pair
// sums of (c * w) * c fit int32, and the int32 lanes wrap as the portable
// sum does.
AVX2 static inline __m256i AddHalf(__m256i sum, const int16_t* x, const int16_t* w) {
  const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi16(NNUE_QA);
  for (int j = 0; j < NNUE_HIDDEN; j += LANES) {
    const __m256i c = _mm256_min_epi16(_mm256_max_epi16(_mm256_loadu_si256((const __m256i*)(x + j)), zero), top);
    const __m256i cw = _mm256_mullo_epi16(c, _mm256_loadu_si256((const __m256i*)(w + j)));
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(cw, c));
  }
  return sum;
}

AVX2 uint32_t OutputSumAvx2(const int16_t* us, const int16_t* them, const int16_t* w) {
  __m256i sum = AddHalf(_mm256_setzero_si256(), us, w);
  sum = AddHalf(sum, them, w + NNUE_HIDDEN);
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
  return (uint32_t)_mm_cvtsi128_si32(s);
}
#endif
