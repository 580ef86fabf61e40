#include "base/failure.h"

#include <cerrno>
#include <cstring>

namespace kestovar {

Failure::Failure(int number, const std::string& what)
    : std::runtime_error(what), number_(number) {}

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
    case EDQUOT:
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

void ThrowErrno(int errnum, const std::string& path, bool parent_missing) {
  throw Failure(ErrorNumberFromErrno(errnum, parent_missing),
                path + ": " + std::strerror(errnum));
}

}  // namespace kestovar
