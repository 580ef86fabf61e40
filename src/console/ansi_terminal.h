// The live back end: the screen drawn on the terminal that standard output
// is, as ECMA-48 sequences (see ansi_screen.h for what is sent).
//
// The row count is the terminal's own (SizeOf). A tone sounds on the
// console's speaker when the terminal is a Linux virtual console that
// allows it, otherwise as the bell; either way it lasts its ticks. Write
// errors are ignored: the screen is for the operator, and a terminal that
// went away must not stop the run.
//
// Destroying the terminal resets its attributes and shows the cursor;
// what is on the screen stays as it is. Unless the run ended through
// EndOfRun (whose last line end frees the bottom row), the cursor then
// goes to a fresh line below the frame, so the shell's prompt never lands
// inside it.
#ifndef KESTOVAR_CONSOLE_ANSI_TERMINAL_H_
#define KESTOVAR_CONSOLE_ANSI_TERMINAL_H_

#include <atomic>
#include <cstddef>
#include <string_view>

#include "console/ansi_screen.h"
#include "console/terminal.h"

namespace kestovar {

// Whether the display counts as a colour one: unless NO_COLOR is set and
// not empty. `no_color` is the variable's value, or null when unset.
bool ColourWanted(const char* no_color);

class AnsiTerminal : public Terminal {
 public:
  // `fd` stays open and owned by the caller.
  AnsiTerminal(int fd, bool colour);
  ~AnsiTerminal() override;
  AnsiTerminal(const AnsiTerminal&) = delete;
  AnsiTerminal& operator=(const AnsiTerminal&) = delete;

  ScreenProbe Probe() override;
  void Present(const ScreenGrid& grid) override;
  void EndOfRun(const ScreenGrid& grid) override;
  void Tone(int hertz, int ticks) override;
  void Bell() override;

  // For a signal handler: fills `out` with the bytes that end the run on
  // this terminal (attributes reset, cursor shown, a line end on the
  // bottom row so the shell's prompt comes below the frame) and returns
  // their count. Async-signal-safe; `size` of 64 is always enough.
  std::size_t InterruptedEnd(char* out, std::size_t size) const;

 private:
  // Writes `bytes` to the terminal; what cannot be written is dropped.
  void Send(std::string_view bytes);

  int fd_;
  bool colour_;
  AnsiScreen screen_;
  std::atomic<int> rows_shown_{0};
  bool ended_ = false;  // EndOfRun was called
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_ANSI_TERMINAL_H_
