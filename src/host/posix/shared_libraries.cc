#include "host/shared_libraries.h"

#include <dlfcn.h>

#include "base/failure.h"

namespace kestovar {

// A loaded library is never closed: the functions handed out stay valid
// for the whole run.
void* HostSharedLibraries::Function(const std::string& soname,
                                    const char* name) {
  void*& library = loaded_[soname];
  if (library == nullptr) {
    library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* reason = dlerror();
      throw Failure(kFileNotFound, reason ? reason : soname + ": not found");
    }
  }
  dlerror();
  void* function = dlsym(library, name);
  if (function == nullptr) {
    const char* reason = dlerror();
    throw Failure(kFileNotFound,
                  reason ? reason : soname + ": no function " + name);
  }
  return function;
}

}  // namespace kestovar
