// kestovar_time_run [--renamed DIR] [--keys] [--output FILE] -- COMMAND ...
//
// Runs COMMAND once and prints, on one line,
//   elapsed=S renamed=S user=S system=S rss_kb=N status=N
// with the wall-clock time from just before the start to the end,
// the time to the first file renamed (or moved) into DIR ("-" without
// --renamed, or when none was), user and system time, and the peak
// resident memory. --renamed is how a run of kestovar is timed to its
// finished bulletin, leaving out the key wait that follows it. --keys puts
// a few bytes on COMMAND's standard input (and then its end), so that its
// key waits end at their first check; otherwise standard input is passed
// on. Standard output goes to FILE, or else to /dev/null (where grep, for
// one, stops at its first match), standard error to /dev/null.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "testing/timed_run.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kestovar_time_run [--renamed DIR] [--keys] "
               "[--output FILE] -- COMMAND [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kestovar::TimedRunOptions options;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--renamed" && i + 1 < argc) {
      options.renamed_folder = argv[++i];
    } else if (arg == "--output" && i + 1 < argc) {
      options.output = argv[++i];
    } else if (arg == "--keys") {
      options.keys = true;
    } else if (arg == "--") {
      ++i;
      break;
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();

  kestovar::TimedRun run;
  try {
    run = kestovar::TimeRun({argv + i, argv + argc}, options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "kestovar_time_run: %s\n", failure.what());
    return 1;
  }
  std::printf("elapsed=%.4f renamed=", run.elapsed);
  if (run.renamed >= 0) {
    std::printf("%.4f", run.renamed);
  } else {
    std::printf("-");
  }
  std::printf(" user=%.4f system=%.4f rss_kb=%ld status=%d\n", run.user,
              run.system, run.peak_kilobytes, run.status);
  return 0;
}
