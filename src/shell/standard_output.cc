#include "shell/standard_output.h"

#include <cerrno>

#include "host/streams.h"

namespace kestovar {

Failure StandardOutputFailure() {
  if (errno == 0) {
    return Failure(kDeviceIoError, "standard output", "the output was refused");
  }
  return ErrnoFailure(errno, "standard output");
}

bool WriteStandardOutput(std::string_view text, Complaints& complaints) {
  errno = 0;
  if (WriteAll(kStandardOutput, text)) return true;
  complaints.Line(FailureComplaint("cannot write standard output",
                                   StandardOutputFailure()));
  return false;
}

}  // namespace kestovar
