// Files over fuzz bytes, for the fuzz targets.
#ifndef KESTOVAR_FUZZ_FUZZ_FILES_H_
#define KESTOVAR_FUZZ_FUZZ_FILES_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "base/file_system.h"

namespace kestovar::fuzz {

// Reads `bytes` at most `chunk` bytes at a time, so that lines and line
// ends fall across the reader's refills.
class BytesInput : public InputFile {
 public:
  explicit BytesInput(std::string_view bytes, std::size_t chunk = 1 << 20)
      : bytes_(bytes), chunk_(std::max<std::size_t>(chunk, 1)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t n = std::min({size, chunk_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

// Keeps what is appended; Commit() marks it complete.
class StringOutput : public OutputFile {
 public:
  void Append(std::string_view bytes) override { text_.append(bytes); }
  void Commit() override { committed_ = true; }
  const std::string& text() const { return text_; }
  bool committed() const { return committed_; }

 private:
  std::string text_;
  bool committed_ = false;
};

// Ends the run with a message naming the broken property; libFuzzer then
// saves the input.
[[noreturn]] void Broken(const char* property, std::string_view detail = {});

}  // namespace kestovar::fuzz

#endif  // KESTOVAR_FUZZ_FUZZ_FILES_H_
