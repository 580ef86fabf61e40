/*
 * Turns each input byte into a key press held as one flag; the byte's value is dropped.
 */
#include "console/stream_keyboard.h"

#include "host/terminal_control.h"

namespace kestovar {

bool StreamKeyboard::KeyWaiting() {
  if (have_byte_) return true;
  if (ended_) return false;
  char byte;
  const long got = ReadWaiting(fd_, &byte, 1);
  if (got == 1) {
    have_byte_ = true;
  } else if (got < 0) {
    // A result of 0 sets neither flag, so the next call looks again.
    ended_ = true;
  }
  return have_byte_;
}

void StreamKeyboard::ReadKey() {
  if (KeyWaiting()) have_byte_ = false;
}

}  // namespace kestovar
