// For tests: the host's shared libraries (HostLibraries(), for tests that
// draw real pictures, so that a test of the display area needs no host
// header), and MissingLibraries, a double on which no library is
// installed.
#ifndef KESTOVAR_TESTING_SHARED_LIBRARIES_TESTING_H_
#define KESTOVAR_TESTING_SHARED_LIBRARIES_TESTING_H_

#include <string>

#include "base/failure.h"
#include "base/shared_libraries.h"

namespace kestovar {

SharedLibraries& HostLibraries();

class MissingLibraries : public SharedLibraries {
 public:
  void* Function(const std::string& soname, const char*) override {
    throw Failure(kFileNotFound, soname +
                                     ": cannot open shared object file: No "
                                     "such file or directory");
  }
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_SHARED_LIBRARIES_TESTING_H_
