// kestovar_generate_ics PATH EVENTS
//
// Writes a deterministic iCalendar file of EVENTS events to PATH
// (bench/ics_generator.h) and prints its size.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/ics_generator.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: kestovar_generate_ics PATH EVENTS\n");
    return 2;
  }
  const std::string text = kestovar::bench::GenerateIcs(std::atoi(argv[2]));
  std::ofstream file(argv[1], std::ios::binary);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "kestovar_generate_ics: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%zu bytes, %s events\n", text.size(), argv[2]);
  return 0;
}
