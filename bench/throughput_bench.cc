#include "bench/throughput_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "almanac/almanac_files.h"
#include "almanac/almanac_lists.h"
#include "base/dos_files.h"
#include "base/line_reader.h"
#include "host/disk_file_system.h"

namespace kestovar::bench {
namespace {

std::string HostPath(const AlmanacInput& input) {
  return input.directory + "/" + input.file_name;
}

// The floor for any line reading: the disk's reads (read(2) on POSIX)
// into a buffer the size of the LineReader's, counting the LF bytes.
void CountLineEnds(benchmark::State& state, const AlmanacInput& input) {
  std::vector<char> buffer(LineReader::kBufferSize);
  DiskFileSystem fs;
  std::string path = HostPath(input);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<InputFile> file = fs.OpenForReading(path);
    std::int64_t ends = 0;
    std::size_t n;
    while ((n = file->Read(buffer.data(), buffer.size())) > 0) {
      ends += std::count(buffer.data(), buffer.data() + n, '\n');
      bytes += static_cast<std::int64_t>(n);
    }
    benchmark::DoNotOptimize(ends);
    state.counters["lines"] = static_cast<double>(ends);
  }
  state.SetBytesProcessed(bytes);
}

void ReadLines(benchmark::State& state, const AlmanacInput& input) {
  DiskFileSystem fs;
  std::string path = HostPath(input);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<InputFile> file = fs.OpenForReading(path);
    LineReader reader(*file);
    std::int64_t lines = 0;
    std::int64_t characters = 0;
    while (!reader.AtEnd()) {
      std::string_view line = reader.ReadLine();
      characters += static_cast<std::int64_t>(line.size());
      ++lines;
    }
    benchmark::DoNotOptimize(characters);
    // Every generated line ends with CR LF.
    bytes += characters + 2 * lines;
    state.counters["lines"] = static_cast<double>(lines);
  }
  state.SetBytesProcessed(bytes);
}

void ReadAlmanac(benchmark::State& state, const AlmanacInput& input) {
  DiskFileSystem fs;
  DriveRoots roots{{'C', input.directory}};
  DosFiles files(fs, roots);
  std::string name = "C:\\" + input.file_name;
  std::int64_t bytes = 0;
  const auto file_size =
      static_cast<std::int64_t>(std::filesystem::file_size(HostPath(input)));
  CategorySet every_category;
  for (const CategoryInfo& info : kCategories) {
    every_category.Add(info.category);
  }
  for (auto _ : state) {
    AlmanacLists lists;
    ReadRecordFile(name, every_category, input.run_day, files, lists);
    benchmark::DoNotOptimize(lists[Category::kBirths].count());
    bytes += file_size;
    state.counters["entries"] = lists.TotalCount();
  }
  state.SetBytesProcessed(bytes);
}

}  // namespace

void RegisterThroughputBenchmarks(const AlmanacInput& input) {
  benchmark::RegisterBenchmark(kBaselineName, CountLineEnds, input)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kLineReaderName, ReadLines, input)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kAlmanacPhaseName, ReadAlmanac, input)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace kestovar::bench
