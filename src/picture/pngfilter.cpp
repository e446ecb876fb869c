#include "picture/pngfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <emmintrin.h>
#define PICTOREL_SSE2 1
#endif

namespace picture {

namespace {

uint8_t Paeth(int a, int b, int c) {
  int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The guess for byte `i` of `row`: a to its left, b above it, c above left.
uint8_t Predict(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t i, size_t bpp) {
  const int a = row[i - bpp], b = above[i];
  switch (filter) {
    case PngFilter::Sub:
      return static_cast<uint8_t>(a);
    case PngFilter::Up:
      return static_cast<uint8_t>(b);
    case PngFilter::Average:
      return static_cast<uint8_t>((a + b) / 2);
    case PngFilter::Paeth:
      return Paeth(a, b, above[i - bpp]);
    default:
      return 0;
  }
}

unsigned Magnitude(int difference) { return static_cast<unsigned>(std::abs(static_cast<int8_t>(difference))); }

// Bytes from `from` on, one at a time: each filter's cost into `cost` (Adaptive), or the
// bytes of `filter` into `out`.
void Plain(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t from, size_t size, size_t bpp,
           uint8_t* out, size_t* cost) {
  for (size_t i = from; i < size; ++i) {
    if (filter != PngFilter::Adaptive) {
      out[i] = static_cast<uint8_t>(row[i] - Predict(filter, row, above, i, bpp));
      continue;
    }
    for (int f = 0; f < 5; ++f) cost[f] += Magnitude(row[i] - Predict(static_cast<PngFilter>(f), row, above, i, bpp));
  }
}

#ifdef PICTOREL_SSE2
// Sixteen bytes a step: most of a PNG save's time outside compression is here. The 32-bit
// build is not made for SSE2 as a whole, hence the attribute and the check below.
#define SSE2_FUNCTION __attribute__((target("sse2")))

SSE2_FUNCTION __m128i PaethHalf(__m128i a, __m128i b, __m128i c) {
  __m128i toB = _mm_sub_epi16(b, c), toA = _mm_sub_epi16(a, c), both = _mm_add_epi16(toB, toA);
  __m128i pa = _mm_max_epi16(toB, _mm_sub_epi16(_mm_setzero_si128(), toB));
  __m128i pb = _mm_max_epi16(toA, _mm_sub_epi16(_mm_setzero_si128(), toA));
  __m128i pc = _mm_max_epi16(both, _mm_sub_epi16(_mm_setzero_si128(), both));
  __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  __m128i useC = _mm_cmpgt_epi16(pb, pc);
  __m128i bOrC = _mm_or_si128(_mm_and_si128(useC, c), _mm_andnot_si128(useC, b));
  return _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
}

SSE2_FUNCTION __m128i PaethGuess(__m128i a, __m128i b, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  __m128i low = PaethHalf(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
  __m128i high = PaethHalf(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
  return _mm_packus_epi16(low, high);
}

SSE2_FUNCTION __m128i Guess(PngFilter filter, __m128i a, __m128i b, __m128i c) {
  switch (filter) {
    case PngFilter::Sub:
      return a;
    case PngFilter::Up:
      return b;
    case PngFilter::Average:  // rounded down: the rounded-up mean less the odd bit
      return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
    case PngFilter::Paeth:
      return PaethGuess(a, b, c);
    default:
      return _mm_setzero_si128();
  }
}

// |d| of each byte read as signed, summed into two 64-bit halves.
SSE2_FUNCTION __m128i SumMagnitudes(__m128i sum, __m128i d) {
  __m128i magnitude = _mm_min_epu8(d, _mm_sub_epi8(_mm_setzero_si128(), d));
  return _mm_add_epi64(sum, _mm_sad_epu8(magnitude, _mm_setzero_si128()));
}

SSE2_FUNCTION void Wide(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t size, size_t bpp,
                        uint8_t* out, size_t* cost) {
  size_t i = 0;
  __m128i sums[5] = {};
  for (; i + 16 <= size; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - bpp));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i - bpp));
    if (filter != PngFilter::Adaptive) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(x, Guess(filter, a, b, c)));
      continue;
    }
    // Costs from one sixteen bytes in four: on screens and photographs alike it picks the
    // same filter for nearly every row as all of them would, in a fraction of the time.
    if (i & 48) continue;
    for (int f = 0; f < 5; ++f) sums[f] = SumMagnitudes(sums[f], _mm_sub_epi8(x, Guess(static_cast<PngFilter>(f), a, b, c)));
  }
  for (int f = 0; filter == PngFilter::Adaptive && f < 5; ++f) {
    alignas(16) uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), sums[f]);
    cost[f] += static_cast<size_t>(halves[0] + halves[1]);
  }
  Plain(filter, row, above, i, size, bpp, out, cost);
}

bool HasSse2() {
  static const bool sse2 = __builtin_cpu_supports("sse2");
  return sse2;
}
#endif

void Pass(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t size, size_t bpp, uint8_t* out,
          size_t* cost) {
#ifdef PICTOREL_SSE2
  if (HasSse2()) return Wide(filter, row, above, size, bpp, out, cost);
#endif
  Plain(filter, row, above, 0, size, bpp, out, cost);
}

}  // namespace

void FilterRow(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t size, size_t bpp, uint8_t* out) {
  if (filter == PngFilter::Adaptive) {
    size_t cost[5] = {};
    Pass(PngFilter::Adaptive, row, above, size, bpp, nullptr, cost);
    int best = 0;
    for (int f = 1; f < 5; ++f)
      if (cost[f] < cost[best]) best = f;
    filter = static_cast<PngFilter>(best);
  }
  *out++ = static_cast<uint8_t>(filter);
  if (filter == PngFilter::None)
    std::memcpy(out, row, size);
  else
    Pass(filter, row, above, size, bpp, out, nullptr);
}

}  // namespace picture
