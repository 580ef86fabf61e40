#include "base/failure.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace kestovar {

Failure::Failure(int number, const std::string& what)
    : std::runtime_error(what), number_(number) {}

Failure::Failure(int number, std::string path, std::string detail)
    : std::runtime_error(path + ": " + detail),
      number_(number),
      path_(std::move(path)),
      detail_(std::move(detail)) {}

void Failure::SetFile(FileAction action, std::string name, std::string path) {
  action_ = action;
  name_ = std::move(name);
  if (path_.empty()) path_ = std::move(path);
}

int ErrorNumberFromErrno(int errnum, bool parent_missing) {
  switch (errnum) {
    case ENOENT:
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
      return kPathFileAccessError;
  }
}

Failure ErrnoFailure(int errnum, const std::string& path, bool parent_missing) {
  return Failure(ErrorNumberFromErrno(errnum, parent_missing), path,
                 std::strerror(errnum));
}

void ThrowErrno(int errnum, const std::string& path, bool parent_missing) {
  throw ErrnoFailure(errnum, path, parent_missing);
}

}  // namespace kestovar
