// The host's shared libraries, loaded by their soname when first asked
// for (base/shared_libraries.h).
#ifndef KESTOVAR_HOST_SHARED_LIBRARIES_H_
#define KESTOVAR_HOST_SHARED_LIBRARIES_H_

#include <map>
#include <string>

#include "base/shared_libraries.h"

namespace kestovar {

class HostSharedLibraries : public SharedLibraries {
 public:
  void* Function(const std::string& soname, const char* name) override;

 private:
  std::map<std::string, void*> loaded_;  // soname -> the host's handle
};

}  // namespace kestovar

#endif  // KESTOVAR_HOST_SHARED_LIBRARIES_H_
