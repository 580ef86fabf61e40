#include "console/stream_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kestovar {

bool StreamKeyboard::KeyWaiting() {
  if (have_byte_) return true;
  if (ended_) return false;
  pollfd request{fd_, POLLIN, 0};
  if (poll(&request, 1, 0) <= 0) return false;
  if ((request.revents & POLLNVAL) != 0) {
    ended_ = true;
    return false;
  }
  if ((request.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
  char byte;
  const ssize_t got = read(fd_, &byte, 1);
  if (got == 1) {
    have_byte_ = true;
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
  return have_byte_;
}

void StreamKeyboard::ReadKey() {
  if (KeyWaiting()) have_byte_ = false;
}

}  // namespace kestovar
