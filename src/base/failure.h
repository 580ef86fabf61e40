// Failures of file, memory and text operations.
//
// Every operation that can fail throws a Failure carrying the program's
// error number; no function returns a status for its caller to check,
// except the async-signal-safe WriteAll (host/streams.h).
// The driver's error trap catches what reaches it and reports the number;
// a step with a local trap of its own catches Failure around that step.
// Expected conditions (a missing file, a bad configuration) are tested
// before the operation and never become a Failure.
//
// A failure of a file operation also says what it was doing and with
// which file, for the operator's one-line diagnostic: the host path and
// the system's message from where errno was read (ThrowErrno), the action
// and the drive-form name from the layer that knows them (DosFiles).
#ifndef KESTOVAR_BASE_FAILURE_H_
#define KESTOVAR_BASE_FAILURE_H_

#include <stdexcept>
#include <string>
#include <string_view>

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

// The design's words for error number `number` ("permission denied"),
// for a message where the system gave none; empty for a number not listed.
std::string_view ErrorMeaning(int number);
// ErrorMeaning, or "error N" for a number not listed.
std::string ErrorWords(int number);

// What a file operation was doing when it failed.
enum class FileAction { kUnknown, kOpen, kRead, kCreate, kWrite };

class Failure : public std::runtime_error {
 public:
  // `what` is for logs and test messages only; the operator sees `number`.
  Failure(int number, const std::string& what);
  // A failed operation on host path `path`; `detail` is the system's
  // message ("No space left on device").
  Failure(int number, std::string path, std::string detail);

  int number() const { return number_; }
  FileAction action() const { return action_; }
  const std::string& path() const { return path_; }      // host path, or ""
  const std::string& detail() const { return detail_; }  // or ""
  const std::string& name() const { return name_; }      // drive form, or ""

  // Names the operation and the file as the program knows them; a host
  // path already set (the file a link points to, say) is kept.
  void SetFile(FileAction action, std::string name, std::string path);

 private:
  int number_;
  FileAction action_ = FileAction::kUnknown;
  std::string path_;
  std::string detail_;
  std::string name_;
};

// Maps a host errno value to the program's error number. `parent_missing`
// tells an ENOENT for a missing directory on the way (76) from one for
// the file itself (53).
int ErrorNumberFromErrno(int errnum, bool parent_missing = false);

// The Failure for errno value `errnum` on host path `path`, with the
// system's message as its detail.
Failure ErrnoFailure(int errnum, const std::string& path,
                     bool parent_missing = false);

// Throws ErrnoFailure(errnum, path, parent_missing).
[[noreturn]] void ThrowErrno(int errnum, const std::string& path,
                             bool parent_missing = false);

}  // namespace kestovar

#endif  // KESTOVAR_BASE_FAILURE_H_
