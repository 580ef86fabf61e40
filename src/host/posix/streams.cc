/*
 * Writes whole buffers by repeating write() on what is left, and tells terminals from other
 * streams.
 */
#include "host/streams.h"

#include <unistd.h>

#include <cerrno>

namespace kestovar {

bool WriteAll(int stream, const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t written = write(stream, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Nothing written is treated as an error, or the loop might never end.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool IsTerminal(int stream) { return isatty(stream) == 1; }

}  // namespace kestovar
