// kestovar_bench: generates a large monthly almanac file in a temporary
// directory, runs the benchmarks on it and prints each reader's
// throughput as a share of the plain line-counting read.
//
// KESTOVAR_BENCH_MB sets the file's size in megabytes (100 unless set).
// The usual Google Benchmark flags work (--benchmark_filter=...).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "bench/almanac_generator.h"
#include "bench/bulletin_bench.h"
#include "bench/throughput_bench.h"
#include "testing/scoped_temp_dir.h"

namespace kestovar::bench {
namespace {

// The console report, noting each benchmark's bytes per second on the way.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark; without, its
    // one run does.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool median =
          run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      auto rate = run.counters.find("bytes_per_second");
      if (rate == run.counters.end()) continue;
      const std::string& name = run.run_name.function_name;
      if (median || medians_.count(name) == 0)
        rates_[name] = rate->second.value;
      if (median) medians_.insert(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Each reader's throughput as a share of the plain read's; the almanac
  // phase has a target share.
  void PrintRatios(double almanac_target) const {
    auto baseline = rates_.find(kBaselineName);
    if (baseline == rates_.end() || baseline->second <= 0) return;
    std::printf("\nThroughput beside %s (%.0f MB/s):\n", kBaselineName,
                baseline->second / 1e6);
    for (const char* name : {kLineReaderName, kAlmanacPhaseName}) {
      auto rate = rates_.find(name);
      if (rate == rates_.end()) continue;
      double ratio = rate->second / baseline->second;
      std::printf("  %-18s %8.0f MB/s  ratio %.2f", name, rate->second / 1e6,
                  ratio);
      if (name == std::string(kAlmanacPhaseName)) {
        std::printf("  target %.2f or more: %s", almanac_target,
                    ratio >= almanac_target ? "met" : "NOT met");
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, double> rates_;
  std::set<std::string> medians_;
};

// 4 July 2024, a Thursday.
CalendarDay FourthOfJuly() { return kestovar::ComputeCalendarDay(2024, 7, 4); }

int Run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const char* megabytes = std::getenv("KESTOVAR_BENCH_MB");
  double size = megabytes != nullptr ? std::atof(megabytes) : 100;
  if (size <= 0) size = 100;

  ScopedTempDir dir;
  AlmanacInput input{dir.path().string(), "ZENTA.JUL", FourthOfJuly()};
  AlmanacShape shape;
  shape.month = 7;
  shape.run_day = 4;
  shape.bytes = static_cast<std::uint64_t>(size * 1e6);
  GeneratedFile generated = WriteAlmanacFile(dir / input.file_name, shape);
  std::printf("Generated %s: %.1f MB, %llu lines, %llu for %s\n",
              input.file_name.c_str(), generated.bytes / 1e6,
              static_cast<unsigned long long>(generated.lines),
              static_cast<unsigned long long>(generated.run_day_lines),
              input.run_day.date_key.c_str());

  RegisterThroughputBenchmarks(input);
  RegisterBulletinBenchmarks();

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(0.9);
  benchmark::Shutdown();
  return 0;
}

}  // namespace
}  // namespace kestovar::bench

int main(int argc, char** argv) { return kestovar::bench::Run(argc, argv); }
