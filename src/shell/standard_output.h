// Writing a program's text (its help, its version) to standard output.
#ifndef KESTOVAR_SHELL_STANDARD_OUTPUT_H_
#define KESTOVAR_SHELL_STANDARD_OUTPUT_H_

#include <string_view>

#include "shell/complaints.h"

namespace kestovar {

// Writes `text` to standard output. When that fails, complains "cannot
// write standard output: REASON" and returns false.
bool WriteStandardOutput(std::string_view text, Complaints& complaints);

// The Failure of a write to standard output that failed just now, with
// the system's message (errno) when it left one.
Failure StandardOutputFailure();

}  // namespace kestovar

#endif  // KESTOVAR_SHELL_STANDARD_OUTPUT_H_
