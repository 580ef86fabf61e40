// The back end when standard output is not a terminal (a log, a pipe, a
// cron job), or is a terminal the frame does not fit (terminal_fit.h):
// nothing is drawn or sounded while the program runs. The screen probes as
// unreadable (so 24 rows are used) and monochrome.
//
// It keeps the screen as plain text (ScreenGrid::PlainText) for the end
// of the run, each row cut at a width so that a narrow terminal does not
// wrap it, in buffers allocated up front so that a signal handler can
// write the latest copy without allocating. Once the run has marked its
// screen final (EndOfRun), later changes, such as the last line end of a
// normal end, are not taken into the copy.
#ifndef KESTOVAR_CONSOLE_LOG_TERMINAL_H_
#define KESTOVAR_CONSOLE_LOG_TERMINAL_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/terminal.h"

namespace kestovar {

class LogTerminal : public Terminal {
 public:
  // Rows beyond this many are left out of the copy.
  static constexpr int kMaxRows = 64;

  // Rows are cut after `columns` characters (at most 80 are kept).
  explicit LogTerminal(int columns = 80);

  ScreenProbe Probe() override { return {0, false}; }
  void Present(const ScreenGrid& grid) override;
  void EndOfRun(const ScreenGrid& grid) override;
  void Tone(int, int) override {}
  void Bell() override {}

  // The latest copy; empty before the first Present. Async-signal-safe.
  std::string_view Text() const;

 private:
  void Keep(const ScreenGrid& grid);

  // Each row: at most 80 glyphs of 3 UTF-8 bytes, and a line feed.
  static constexpr std::size_t kCapacity = kMaxRows * (80 * 3 + 1);

  // Two copies: the one a signal handler may read, and the one being
  // written; `current_` says which is complete.
  std::unique_ptr<char[]> buffers_[2];
  std::size_t lengths_[2] = {0, 0};
  std::atomic<int> current_{-1};
  bool final_ = false;
  // The grid's version() when it was last kept.
  uint64_t kept_version_ = 0;
  int columns_;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_LOG_TERMINAL_H_
