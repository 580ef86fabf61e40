// A deterministic generator of monthly almanac files for benchmarks and
// timing runs.
//
// The file looks like a large real ZENTA.<MON>: records of every category
// letter (B, D, H, I, R, S, Y), a few lines that are never taken (other
// letters, blank lines, comments), years, blank and zero year fields, R
// ranges and whole-month R records, weekday markers, continuation lines
// that follow their head record, and now and then the word ZENTA in a
// text. About `run_day_share` of the lines carry the run day's date key; the
// rest are spread over the other days of the month. Lines end with CR LF.
// The same shape and seed always give the same bytes.
#ifndef KESTOVAR_BENCH_ALMANAC_GENERATOR_H_
#define KESTOVAR_BENCH_ALMANAC_GENERATOR_H_

#include <cstdint>
#include <string>

namespace kestovar::bench {

struct AlmanacShape {
  int month = 7;                // 1 to 12
  int run_day = 4;              // 1 to the month's length
  std::uint64_t bytes = 0;      // the file ends with the first line past this
  double run_day_share = 0.03;  // share of lines for the run day
  std::uint64_t seed = 1;
};

struct GeneratedFile {
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0;
  std::uint64_t run_day_lines = 0;  // lines whose columns 2-5 are the run day
};

// Writes the file to `path`, replacing it. Throws std::runtime_error when
// the file cannot be written.
GeneratedFile WriteAlmanacFile(const std::string& path,
                               const AlmanacShape& shape);

// The same bytes as one string (for small files).
std::string GenerateAlmanac(const AlmanacShape& shape);

}  // namespace kestovar::bench

#endif  // KESTOVAR_BENCH_ALMANAC_GENERATOR_H_
