// The program's open streams: standard input, output and error, and any
// other stream the host opened, named by a small number (a file
// descriptor on POSIX). Writing to one is the only output that a signal
// handler may do.
#ifndef KESTOVAR_HOST_STREAMS_H_
#define KESTOVAR_HOST_STREAMS_H_

#include <cstddef>
#include <string_view>

namespace kestovar {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Writes all `size` bytes at `data` to `stream`, going on after a short
// write and after a signal interrupted it. Returns false when a write
// fails (errno set: EIO when one writes nothing). Async-signal-safe, so a
// signal handler may use it.
bool WriteAll(int stream, const char* data, std::size_t size) noexcept;

inline bool WriteAll(int stream, std::string_view bytes) noexcept {
  return WriteAll(stream, bytes.data(), bytes.size());
}

// Whether `stream` is a terminal (a person may read it or type on it).
bool IsTerminal(int stream);

}  // namespace kestovar

#endif  // KESTOVAR_HOST_STREAMS_H_
