// The keyboard when standard input is a terminal.
//
// For the life of the object the terminal is in non-canonical, no-echo
// mode (signals still work, so Ctrl-C interrupts); its settings are saved
// first and put back by the destructor. A key press counts as one key,
// also when it sends several bytes (a cursor key, a UTF-8 character).
#ifndef KESTOVAR_CONSOLE_TERMINAL_KEYBOARD_H_
#define KESTOVAR_CONSOLE_TERMINAL_KEYBOARD_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "host/terminal_control.h"

namespace kestovar {

// How many bytes at the start of `bytes` one key press sent: an escape
// sequence (ESC [ ... final, ESC O x, ESC x), a UTF-8 character, or one
// byte. Cut short where `bytes` ends; 0 for no bytes.
std::size_t KeyPressLength(std::string_view bytes);

class TerminalKeyboard : public Keyboard {
 public:
  // `fd` is a terminal; it stays open and owned by the caller.
  explicit TerminalKeyboard(int fd);
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  bool KeyWaiting() override;
  void ReadKey() override;

  // The terminal's mode, whose Restore() a signal handler calls; its
  // saved() is false when the settings could not be read (then nothing
  // was changed).
  const KeysWithoutEcho& mode() const { return mode_; }

 private:
  // Moves what the terminal has waiting into `pending_`.
  void Fill();

  int fd_;
  KeysWithoutEcho mode_;
  std::string pending_;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_TERMINAL_KEYBOARD_H_
