// The diagnostics on standard error: each line after the program's name,
// control characters shown as "?" (TerminalSafe: names from KESTOVAR.CFG
// and the command line are shown, never obeyed by the terminal).
//
// While a live screen is drawn on a terminal that standard error reaches
// too, lines are held and written once the screen is left (Release), so
// that none lands inside the frame. Held lines go into a buffer allocated
// up front, so that a signal handler can write them (Held) without
// allocating; what does not fit is dropped.
#ifndef KESTOVAR_DRIVER_STANDARD_ERROR_H_
#define KESTOVAR_DRIVER_STANDARD_ERROR_H_

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>

#include "driver/diagnostics.h"

namespace kestovar {

class StandardError : public Diagnostics {
 public:
  static constexpr std::size_t kHeldCapacity = 16 * 1024;

  // `fd` stays open and owned by the caller.
  StandardError(int fd, bool hold);

  void Line(std::string_view text) override;

  // Writes what was held; later lines go out at once.
  void Release();

  // The lines held so far. Async-signal-safe.
  std::string_view Held() const;
  int fd() const { return fd_; }

 private:
  int fd_;
  bool hold_;
  std::unique_ptr<char[]> held_;
  std::atomic<std::size_t> held_length_{0};
};

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_STANDARD_ERROR_H_
