// For tests of memory bounds: a MemoryFileSystem in which one file is a
// line repeated, made as it is read and never held, so that a test sees
// how far a reader got before it acted.
#ifndef KESTOVAR_TESTING_GENERATED_FILE_H_
#define KESTOVAR_TESTING_GENERATED_FILE_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "testing/memory_file_system.h"

namespace kestovar {

class GeneratedFileSystem : public MemoryFileSystem {
 public:
  // `path` holds `line` `times` times.
  GeneratedFileSystem(std::string path, std::string line, std::size_t times)
      : path_(Normalize(path)),
        line_(std::move(line)),
        size_(line_.size() * times) {
    AddFile(path_, "");
  }

  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override {
    if (Normalize(path) != path_) return MemoryFileSystem::OpenForReading(path);
    return std::make_unique<Generated>(*this);
  }

  // How many bytes of the generated file have been read so far.
  std::size_t bytes_read() const { return read_; }
  std::size_t size() const { return size_; }

 private:
  class Generated : public InputFile {
   public:
    explicit Generated(GeneratedFileSystem& fs) : fs_(fs) {}
    std::size_t Read(char* buffer, std::size_t size) override {
      std::size_t n = 0;
      while (n < size && position_ < fs_.size_) {
        const std::size_t at = position_ % fs_.line_.size();
        const std::size_t take = std::min(size - n, fs_.line_.size() - at);
        std::memcpy(buffer + n, fs_.line_.data() + at, take);
        n += take;
        position_ += take;
      }
      fs_.read_ += n;
      return n;
    }

   private:
    GeneratedFileSystem& fs_;
    std::size_t position_ = 0;
  };

  std::string path_;
  std::string line_;
  std::size_t size_;
  std::size_t read_ = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_GENERATED_FILE_H_
