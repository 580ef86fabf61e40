/*
 * Builds the exception that carries an error number and, for file operations, the file concerned,
 * and translates between errno values, those numbers and their words. An errno value passes
 * through ErrorNumberFromErrno() into ErrnoFailure(), which adds the system's message; a caller
 * further up can then complete the same object with SetFile().
 */
#include "base/failure.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace kestovar {

Failure::Failure(int number, const std::string& what)
    : std::runtime_error(what), number_(number) {}

// The base class is initialised before the members, so the message is built from both strings
// before they are moved from.
Failure::Failure(int number, std::string path, std::string detail)
    : std::runtime_error(path + ": " + detail),
      number_(number),
      path_(std::move(path)),
      detail_(std::move(detail)) {}

void Failure::SetFile(FileAction action, std::string name, std::string path) {
  action_ = action;
  name_ = std::move(name);
  // The action and name are overwritten on each call, but a path is only filled in when there was
  // none.
  if (path_.empty()) path_ = std::move(path);
}

std::string_view ErrorMeaning(int number) {
  switch (number) {
    case kIllegalFunctionCall:
      return "illegal function call";
    case kOutOfMemory:
      return "out of memory";
    case kSubscriptOutOfRange:
      return "subscript out of range";
    case kOutOfStringSpace:
      return "out of string space";
    case kFileNotFound:
      return "file not found";
    case kBadFileMode:
      return "bad file mode";
    case kDeviceIoError:
      return "device I/O error";
    case kDiskFull:
      return "disk full";
    case kBadFileName:
      return "bad file name";
    case kTooManyFiles:
      return "too many files";
    case kDeviceUnavailable:
      return "device unavailable";
    case kPermissionDenied:
      return "permission denied";
    case kDiskNotReady:
      return "disk not ready";
    case kDiskMediaError:
      return "disk-media error";
    case kPathFileAccessError:
      return "path/file access error";
    case kPathNotFound:
      return "path not found";
  }
  // The empty view marks an unlisted number; ErrorWords() relies on it to turn 99, say, into
  // "error 99".
  return {};
}

std::string ErrorWords(int number) {
  const std::string_view meaning = ErrorMeaning(number);
  if (!meaning.empty()) return std::string(meaning);
  return "error " + std::to_string(number);
}

int ErrorNumberFromErrno(int errnum, bool parent_missing) {
  switch (errnum) {
    case ENOENT:
      // This is the only case that looks at parent_missing; ENOTDIR gives 76 whatever its value.
      return parent_missing ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
#ifdef EDQUOT  // POSIX, not standard C++
    case EDQUOT:
#endif
      return kDiskFull;
    case EIO:
      return kDeviceIoError;
    case EISDIR:
      return kPathFileAccessError;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOMEM:
      return kOutOfMemory;
    case ENAMETOOLONG:
      return kBadFileName;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    default:
      // Any errno value without a case of its own, even 0, becomes 75, so the caller always gets a
      // usable number.
      return kPathFileAccessError;
  }
}

Failure ErrnoFailure(int errnum, const std::string& path, bool parent_missing) {
  // The message comes from the errnum passed in, so a later change of errno does not alter it.
  return Failure(ErrorNumberFromErrno(errnum, parent_missing), path,
                 std::strerror(errnum));
}

void ThrowErrno(int errnum, const std::string& path, bool parent_missing) {
  throw ErrnoFailure(errnum, path, parent_missing);
}

}  // namespace kestovar
