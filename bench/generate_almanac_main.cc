// kestovar_generate_almanac PATH MEGABYTES MMDD [SHARE]
//
// Writes a deterministic monthly almanac file of about MEGABYTES megabytes
// to PATH for the month and run day MMDD, with SHARE (0.03 unless given)
// of its lines for the run day, and prints its size and line counts.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/almanac_generator.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5 || std::string(argv[3]).size() != 4) {
    std::fprintf(stderr,
                 "usage: kestovar_generate_almanac PATH MEGABYTES MMDD "
                 "[SHARE]\n");
    return 2;
  }
  kestovar::bench::AlmanacShape shape;
  int key = std::atoi(argv[3]);
  shape.month = key / 100;
  shape.run_day = key % 100;
  shape.bytes = static_cast<std::uint64_t>(std::atof(argv[2]) * 1e6);
  if (argc == 5) shape.run_day_share = std::atof(argv[4]);
  try {
    kestovar::bench::GeneratedFile file =
        kestovar::bench::WriteAlmanacFile(argv[1], shape);
    std::printf("%llu bytes, %llu lines, %llu for %s\n",
                static_cast<unsigned long long>(file.bytes),
                static_cast<unsigned long long>(file.lines),
                static_cast<unsigned long long>(file.run_day_lines), argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestovar_generate_almanac: %s\n", e.what());
    return 1;
  }
  return 0;
}
