#include "testing/scoped_temp_dir.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace kestovar {

namespace fs = std::filesystem;

ScopedTempDir::ScopedTempDir() {
  // temp_directory_path() follows $TMPDIR (TMP, TEMP on Windows). A new
  // folder of a random name, made only when no entry has that name.
  std::random_device seed;
  std::mt19937_64 random(seed());
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "kestovar-";
    for (int i = 0; i < 8; ++i) name += kDigits[random() % 36];
    std::error_code error;
    if (fs::create_directory(base / name, error)) {
      path_ = base / name;
      return;
    }
  }
  throw std::runtime_error("cannot make a folder in " + base.string());
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace kestovar
