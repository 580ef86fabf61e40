#include "testing/scoped_temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace kestovar {

namespace fs = std::filesystem;

ScopedTempDir::ScopedTempDir() {
  // temp_directory_path() follows $TMPDIR.
  std::string pattern =
      (fs::temp_directory_path() / "kestovar-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a folder like " + pattern);
  }
  path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace kestovar
