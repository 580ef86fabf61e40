// Files in memory handed straight to a reader or a writer, for tests, fuzz
// targets and benchmarks. ChunkedInput hands out its bytes a few at a
// time, so that lines and line ends fall across a reader's refills, and
// can fail part way; StringOutput keeps what is written.
#ifndef KESTOVAR_TESTING_STRING_FILES_H_
#define KESTOVAR_TESTING_STRING_FILES_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/failure.h"
#include "base/file_system.h"

namespace kestovar {

class ChunkedInput : public InputFile {
 public:
  // At most `chunk` bytes (at least 1) a Read; a Failure (57) once
  // `fail_at` bytes have been handed out.
  explicit ChunkedInput(std::string contents,
                        std::size_t chunk = std::size_t{1} << 20,
                        std::size_t fail_at = std::string::npos)
      : contents_(std::move(contents)),
        chunk_(std::max<std::size_t>(chunk, 1)),
        fail_at_(fail_at) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    if (position_ >= fail_at_) throw Failure(kDeviceIoError, "read failed");
    std::size_t end = std::min(contents_.size(), fail_at_);
    std::size_t n = std::min({size, chunk_, end - position_});
    std::memcpy(buffer, contents_.data() + position_, n);
    position_ += n;
    ++reads_;
    return n;
  }

  int reads() const { return reads_; }

 private:
  std::string contents_;
  std::size_t chunk_;
  std::size_t fail_at_;
  std::size_t position_ = 0;
  int reads_ = 0;
};

class StringOutput : public OutputFile {
 public:
  void Append(std::string_view bytes) override { text.append(bytes); }
  void Commit() override { ++commits; }
  std::string text;
  int commits = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_STRING_FILES_H_
