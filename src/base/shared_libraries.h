// The seam through which a program finds a shared library that it loads
// only when a feature needs it (kestovar-view's picture library), so that
// every other run starts without loading it. The host implements it
// (host/shared_libraries.h); tests give a double.
#ifndef KESTOVAR_BASE_SHARED_LIBRARIES_H_
#define KESTOVAR_BASE_SHARED_LIBRARIES_H_

#include <string>

namespace kestovar {

class SharedLibraries {
 public:
  virtual ~SharedLibraries() = default;
  // The address of function `name` of the library `soname` (such as
  // "libansilove.so.1"), which is loaded on first use and stays loaded.
  // Throws Failure (kFileNotFound) whose text gives the system's reason
  // when the library or the function is not there.
  virtual void* Function(const std::string& soname, const char* name) = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_BASE_SHARED_LIBRARIES_H_
