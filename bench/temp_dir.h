// A directory made fresh under $TMPDIR (or /tmp) and removed with all it
// holds when the object goes.
#ifndef KESTOVAR_BENCH_TEMP_DIR_H_
#define KESTOVAR_BENCH_TEMP_DIR_H_

#include <string>

namespace kestovar::bench {

class TempDir {
 public:
  // Throws std::runtime_error when no directory can be made.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kestovar::bench

#endif  // KESTOVAR_BENCH_TEMP_DIR_H_
