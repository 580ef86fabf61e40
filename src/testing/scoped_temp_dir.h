// A folder made fresh under the system's temporary directory and removed,
// with all it holds, when the object goes.
#ifndef KESTOVAR_TESTING_SCOPED_TEMP_DIR_H_
#define KESTOVAR_TESTING_SCOPED_TEMP_DIR_H_

#include <filesystem>
#include <string>

namespace kestovar {

class ScopedTempDir {
 public:
  // Throws std::runtime_error when no folder can be made.
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` in the folder, as a string.
  std::string operator/(const std::string& name) const {
    return (path_ / name).string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_SCOPED_TEMP_DIR_H_
