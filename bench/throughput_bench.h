// Throughput of reading a large monthly almanac file: a plain buffered
// read that only counts line ends (the baseline), the LineReader alone,
// and the whole almanac phase (ReadRecordFile into the lists with every
// category chosen).
#ifndef KESTOVAR_BENCH_THROUGHPUT_BENCH_H_
#define KESTOVAR_BENCH_THROUGHPUT_BENCH_H_

#include <string>

#include "calendar/calendar_day.h"

namespace kestovar::bench {

inline constexpr char kBaselineName[] = "BM_CountLineEnds";
inline constexpr char kLineReaderName[] = "BM_LineReader";
inline constexpr char kAlmanacPhaseName[] = "BM_AlmanacPhase";

struct AlmanacInput {
  std::string directory;  // the host directory holding the file
  std::string file_name;  // its name there, "ZENTA.JUL"
  CalendarDay run_day;    // the day the file was generated for
};

// Registers the three benchmarks; `input` must outlive the run.
void RegisterThroughputBenchmarks(const AlmanacInput& input);

}  // namespace kestovar::bench

#endif  // KESTOVAR_BENCH_THROUGHPUT_BENCH_H_
