// Windows' errors (GetLastError) as the program's error numbers: the one
// place they are mapped, as errno is on POSIX (base/failure.h).
#ifndef KESTOVAR_HOST_WINDOWS_WINDOWS_ERROR_H_
#define KESTOVAR_HOST_WINDOWS_WINDOWS_ERROR_H_

#include <string>

#include "base/failure.h"

namespace kestovar {

// The program's error number for Windows error code `error`.
int ErrorNumberFromWindowsError(unsigned long error);

// The Failure for `error` on host path `path`, with Windows' own message
// (in English where the system has it) as its detail.
Failure WindowsFailure(unsigned long error, const std::string& path);

// Throws WindowsFailure(error, path).
[[noreturn]] void ThrowWindowsError(unsigned long error,
                                    const std::string& path);

// Throws WindowsFailure(GetLastError(), path).
[[noreturn]] void ThrowLastError(const std::string& path);

}  // namespace kestovar

#endif  // KESTOVAR_HOST_WINDOWS_WINDOWS_ERROR_H_
