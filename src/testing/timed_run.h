// One run of a program timed as the benchmarks time kestovar
// (bench/time_run_main.cc): the wall-clock time to its end and to the
// first file renamed into a folder, its processor time and peak memory.
#ifndef KESTOVAR_TESTING_TIMED_RUN_H_
#define KESTOVAR_TESTING_TIMED_RUN_H_

#include <string>
#include <vector>

namespace kestovar {

struct TimedRunOptions {
  std::string renamed_folder;  // watched for a file renamed into it; or ""
  bool keys = false;  // a few line ends, then the end, on standard input
  std::string output = "/dev/null";  // standard output; errors are dropped
};

struct TimedRun {
  double elapsed = 0;   // seconds from just before the start to the end
  double renamed = -1;  // seconds to the first rename; -1 for none
  double user = 0;
  double system = 0;
  long peak_kilobytes = 0;
  int status = 0;  // the exit status, or 128 plus the ending signal
};

// Runs `command` (looked up on PATH) once. Throws std::runtime_error,
// naming what failed, when it cannot be run or watched.
TimedRun TimeRun(const std::vector<std::string>& command,
                 const TimedRunOptions& options);

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_TIMED_RUN_H_
