// Failures of file, memory and text operations.
//
// Every operation that can fail throws a Failure carrying the program's
// error number; no function returns a status for its caller to check,
// except the async-signal-safe WriteAll (base/write_all.h).
// The driver's error trap catches what reaches it and reports the number;
// a step with a local trap of its own catches Failure around that step.
// Expected conditions (a missing file, a bad configuration) are tested
// before the operation and never become a Failure.
#ifndef KESTOVAR_BASE_FAILURE_H_
#define KESTOVAR_BASE_FAILURE_H_

#include <stdexcept>
#include <string>

namespace kestovar {

// The program's error numbers, as the operator sees them on the screen.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kOutOfStringSpace = 14,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class Failure : public std::runtime_error {
 public:
  // `what` is for logs and test messages only; the operator sees `number`.
  Failure(int number, const std::string& what);

  int number() const { return number_; }

 private:
  int number_;
};

// Maps a host errno value to the program's error number. `parent_missing`
// tells an ENOENT for a missing directory on the way (76) from one for
// the file itself (53).
int ErrorNumberFromErrno(int errnum, bool parent_missing = false);

// Throws the Failure for errno value `errnum`, naming `path` in what().
[[noreturn]] void ThrowErrno(int errnum, const std::string& path,
                             bool parent_missing = false);

}  // namespace kestovar

#endif  // KESTOVAR_BASE_FAILURE_H_
