// The keyboard when standard input is not a terminal (a pipe, a file,
// /dev/null): each byte waiting on it is one key press, and the end of the
// input is none. So `yes | kestovar` ends every wait at its first check
// and `kestovar </dev/null` waits every wait out.
#ifndef KESTOVAR_CONSOLE_STREAM_KEYBOARD_H_
#define KESTOVAR_CONSOLE_STREAM_KEYBOARD_H_

#include "console/keyboard.h"

namespace kestovar {

class StreamKeyboard : public Keyboard {
 public:
  // `fd` stays open and owned by the caller.
  explicit StreamKeyboard(int fd) : fd_(fd) {}

  // Looks without waiting (ReadWaiting); a byte found is
  // kept until ReadKey takes it.
  bool KeyWaiting() override;
  void ReadKey() override;

 private:
  int fd_;
  bool have_byte_ = false;
  bool ended_ = false;  // end of input, or input that cannot be read
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_STREAM_KEYBOARD_H_
