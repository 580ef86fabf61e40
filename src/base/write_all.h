// Writing a whole buffer to a file descriptor.
#ifndef KESTOVAR_BASE_WRITE_ALL_H_
#define KESTOVAR_BASE_WRITE_ALL_H_

#include <cstddef>
#include <string_view>

namespace kestovar {

// Writes all `size` bytes at `data` to `fd`, going on after a short write
// and after a signal interrupted write() (EINTR). Returns false with errno
// set when a write fails (EIO when one writes nothing). Async-signal-safe,
// so a signal handler may use it.
bool WriteAll(int fd, const char* data, std::size_t size) noexcept;

inline bool WriteAll(int fd, std::string_view bytes) noexcept {
  return WriteAll(fd, bytes.data(), bytes.size());
}

}  // namespace kestovar

#endif  // KESTOVAR_BASE_WRITE_ALL_H_
