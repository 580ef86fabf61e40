/*
 * Builds one HostSharedLibraries on the first call and returns that same object afterwards.
 */
#include "testing/shared_libraries_testing.h"

#include "host/shared_libraries.h"

namespace kestovar {

SharedLibraries& HostLibraries() {
  static HostSharedLibraries libraries;
  return libraries;
}

}  // namespace kestovar
