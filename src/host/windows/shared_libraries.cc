// Shared libraries on Windows: a DLL of that name, through LoadLibraryW.
#include "host/shared_libraries.h"

#include <windows.h>

#include "base/failure.h"
#include "host/windows/wide_text.h"

namespace kestovar {

// A loaded library is never freed: the functions handed out stay valid
// for the whole run.
void* HostSharedLibraries::Function(const std::string& soname,
                                    const char* name) {
  void*& library = loaded_[soname];
  if (library == nullptr) {
    library = LoadLibraryW(Widen(soname).c_str());
    if (library == nullptr) {
      throw Failure(kFileNotFound, soname + ": cannot be loaded");
    }
  }
  void* function = reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(library), name));
  if (function == nullptr) {
    throw Failure(kFileNotFound, soname + ": no function " + name);
  }
  return function;
}

}  // namespace kestovar
