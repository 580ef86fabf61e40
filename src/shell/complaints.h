// The complaints of the three programs: one line each on standard error,
// "PROGRAM: text", every outside text in it (file names, arguments, lines
// of a source) shown to the terminal, never obeyed by it (TerminalSafe).
//
// A complaint names what failed and why in words, with the system's
// message when there is one ("cannot read KESTOVAR.CFG: Permission
// denied"); wrong usage is one line of one form,
//   PROGRAM: what is wrong (PROGRAM --help lists the options)
// after which nothing is run and the exit status is kExitUsage.
#ifndef KESTOVAR_SHELL_COMPLAINTS_H_
#define KESTOVAR_SHELL_COMPLAINTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"

namespace kestovar {

// Where the lines go. Each comes without the program's name and without
// a line end; the writer adds both (shell/standard_error.h; a recording
// double for tests in testing/fakes.h).
class Complaints {
 public:
  virtual ~Complaints() = default;
  virtual void Line(std::string_view text) = 0;
};

// The line as written: "PROGRAM: " and `text` made safe, then a line end.
std::string ComplaintLine(std::string_view program, std::string_view text);

// The usage error's text after the program's name:
// "PROBLEM (PROGRAM --help lists the options)".
std::string UsageErrorText(std::string_view program, std::string_view problem);

// Why `failure` happened, in words: the system's message when it has one
// ("No such file or directory"), else the failure's own text ("the
// picture would be taller than ..."), else the words of its error number
// ("permission denied").
std::string ReasonOf(const Failure& failure);

// "DOING: WHY" for a failed operation on a file: `doing` names the
// operation and the file ("cannot read ./KESTOVAR.CFG").
std::string FailureComplaint(std::string_view doing, const Failure& failure);

// "the NOUNs are a, b and c", for a list of valid choices.
std::string ChoicesText(std::string_view noun,
                        const std::vector<std::string_view>& choices);

}  // namespace kestovar

#endif  // KESTOVAR_SHELL_COMPLAINTS_H_
