#include "base/line_reader_scan.h"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KESTOVAR_X86 1
#endif

namespace kestovar {
namespace {

constexpr char kCtrlZ = 26;

constexpr bool IsStopByte(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ;
}

// One bit for each of the first `size` (at most 64) bytes.
std::uint64_t PlainMask(const char* data, std::size_t size) {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (IsStopByte(data[i])) mask |= std::uint64_t{1} << i;
  }
  return mask;
}

// Appends the positions of the set bits of `mask` (at + bit) to
// stops[count...]. Lines are longer than 16 bytes, so four stops cover
// nearly every 64 bytes: those four are written whether there or not (a
// branch that varies with the text costs more than the stores), and the
// entries past the true end are written over later. The top bit keeps the
// count of trailing zeros defined when no bit is left.
inline std::size_t AppendStops(std::uint64_t mask, std::uint32_t at,
                               std::uint32_t* stops, std::size_t count) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  int n = std::popcount(mask);
  std::uint32_t* out = stops + count;
  for (int k = 0; k < 4; ++k) {
    out[k] = at + static_cast<std::uint32_t>(__builtin_ctzll(mask | kTop));
    mask &= mask - 1;
  }
  for (int k = 4; k < n; ++k) {
    out[k] = at + static_cast<std::uint32_t>(__builtin_ctzll(mask));
    mask &= mask - 1;
  }
  return count + static_cast<std::size_t>(n);
}

// The stops of the last size % 64 bytes, after `count` found before them.
inline std::size_t FinishFind(const char* data, std::size_t size,
                              std::size_t done, std::uint32_t base,
                              std::uint32_t* stops, std::size_t count) {
  if (done == size) return count;
  return AppendStops(PlainMask(data + done, size - done),
                     base + static_cast<std::uint32_t>(done), stops, count);
}

// Each search below is the same loop over 64 bytes at a time; the loops
// are written out because a shared template would not be compiled for
// each processor level.
std::size_t FindPlain(const char* data, std::size_t size, std::uint32_t base,
                      std::uint32_t* stops) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    count = AppendStops(PlainMask(data + i, 64),
                        base + static_cast<std::uint32_t>(i), stops, count);
  }
  return FinishFind(data, size, i, base, stops, count);
}

#if defined(KESTOVAR_X86) && defined(__SSE2__)
#define KESTOVAR_HAVE_SSE2 1
std::uint64_t Sse2Mask16(const char* data) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  const __m128i hits =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')),
                                _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))),
                   _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_setzero_si128()),
                                _mm_cmpeq_epi8(chunk, _mm_set1_epi8(kCtrlZ))));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
}

std::size_t FindSse2(const char* data, std::size_t size, std::uint32_t base,
                     std::uint32_t* stops) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    const char* at = data + i;
    std::uint64_t mask = Sse2Mask16(at) | Sse2Mask16(at + 16) << 16 |
                         Sse2Mask16(at + 32) << 32 | Sse2Mask16(at + 48) << 48;
    count =
        AppendStops(mask, base + static_cast<std::uint32_t>(i), stops, count);
  }
  return FinishFind(data, size, i, base, stops, count);
}
#endif

#if defined(KESTOVAR_X86) && defined(__GNUC__)
#define KESTOVAR_HAVE_AVX2 1
// Processors with AVX2 all have BMI1 and POPCNT, which the stop list uses.
#define KESTOVAR_AVX2_TARGET __attribute__((target("avx2,bmi,popcnt")))

KESTOVAR_AVX2_TARGET std::uint64_t Avx2Mask32(const char* data) {
  const __m256i chunk =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
  const __m256i hits = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpeq_epi8(chunk, _mm256_set1_epi8('\r')),
                      _mm256_cmpeq_epi8(chunk, _mm256_set1_epi8('\n'))),
      _mm256_or_si256(_mm256_cmpeq_epi8(chunk, _mm256_setzero_si256()),
                      _mm256_cmpeq_epi8(chunk, _mm256_set1_epi8(kCtrlZ))));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
}

KESTOVAR_AVX2_TARGET std::size_t FindAvx2(const char* data, std::size_t size,
                                          std::uint32_t base,
                                          std::uint32_t* stops) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    std::uint64_t mask = Avx2Mask32(data + i) | Avx2Mask32(data + i + 32) << 32;
    count =
        AppendStops(mask, base + static_cast<std::uint32_t>(i), stops, count);
  }
  return FinishFind(data, size, i, base, stops, count);
}
#endif

bool Supports(ScanLevel level) {
  switch (level) {
    case ScanLevel::kPlain:
      return true;
    case ScanLevel::kSse2:
#if defined(KESTOVAR_HAVE_SSE2)
      return true;
#else
      return false;
#endif
    case ScanLevel::kAvx2:
#if defined(KESTOVAR_HAVE_AVX2)
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
             __builtin_cpu_supports("popcnt");
#else
      return false;
#endif
  }
  return false;
}

}  // namespace

std::vector<ScanLevel> SupportedScanLevels() {
  std::vector<ScanLevel> levels;
  for (ScanLevel level :
       {ScanLevel::kPlain, ScanLevel::kSse2, ScanLevel::kAvx2}) {
    if (Supports(level)) levels.push_back(level);
  }
  return levels;
}

ScanLevel BestScanLevel() {
  static const ScanLevel best = SupportedScanLevels().back();
  return best;
}

std::size_t FindStopBytes(ScanLevel level, const char* data, std::size_t size,
                          std::uint32_t base, std::uint32_t* stops) {
  switch (level) {
#if defined(KESTOVAR_HAVE_AVX2)
    case ScanLevel::kAvx2:
      return FindAvx2(data, size, base, stops);
#endif
#if defined(KESTOVAR_HAVE_SSE2)
    case ScanLevel::kSse2:
      return FindSse2(data, size, base, stops);
#endif
    default:
      return FindPlain(data, size, base, stops);
  }
}

}  // namespace kestovar
