/*
 * Sends a grid to a file descriptor as escape sequences, sounds tones and restores the terminal at
 * the end. Present writes what AnsiScreen returns and then records the row count in an atomic,
 * which InterruptedEnd reads to place the shell's prompt. The destructor sends those same closing
 * bytes, or just the reset if EndOfRun came first.
 */
#include "console/ansi_terminal.h"

#include <chrono>
#include <string>
#include <thread>

#include "console/screen_grid.h"
#include "host/streams.h"
#include "host/terminal_control.h"

namespace kestovar {
namespace {

constexpr double kTickSeconds = 1.0 / 18.2;

void SleepTicks(int ticks) {
  if (ticks <= 0) return;
  std::this_thread::sleep_for(
      std::chrono::duration<double>(ticks * kTickSeconds));
}

// Appends the decimal digits of `value` (0 or more) without allocating.
std::size_t AppendNumber(char* out, std::size_t at, std::size_t size,
                         int value) {
  char digits[12];
  int count = 0;
  // Runs at least once, so 0 yields a digit. Digits are stored lowest first and copied out
  // backwards: 43 is held as 3, 4.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 12);
  while (count > 0 && at < size) out[at++] = digits[--count];
  return at;
}

std::size_t AppendText(char* out, std::size_t at, std::size_t size,
                       std::string_view text) {
  for (char c : text) {
    // Output that does not fit is cut off at `size`, never written past it.
    if (at == size) break;
    out[at++] = c;
  }
  return at;
}

}  // namespace

bool ColourWanted(const char* no_color) {
  return no_color == nullptr || no_color[0] == '\0';
}

AnsiTerminal::AnsiTerminal(int fd, bool colour)
    : fd_(fd), colour_(colour), screen_(colour) {}

AnsiTerminal::~AnsiTerminal() {
  if (ended_) {
    Send(AnsiScreen::kReset);
    return;
  }
  char end[64];
  Send({end, InterruptedEnd(end, sizeof end)});
}

ScreenProbe AnsiTerminal::Probe() { return {SizeOf(fd_).rows, colour_}; }

void AnsiTerminal::Present(const ScreenGrid& grid) {
  Send(screen_.Update(grid));
  rows_shown_.store(grid.rows());
}

void AnsiTerminal::EndOfRun(const ScreenGrid& grid) {
  Present(grid);
  ended_ = true;
}

void AnsiTerminal::Tone(int hertz, int ticks) {
  if (SpeakerTone(fd_, hertz, ticks > 0 ? ticks * kTickSeconds : 0.0)) return;
  Bell();
  SleepTicks(ticks);
}

void AnsiTerminal::Bell() { Send("\a"); }

std::size_t AnsiTerminal::InterruptedEnd(char* out, std::size_t size) const {
  std::size_t at = AppendText(out, 0, size, AnsiScreen::kReset);
  const int rows = rows_shown_.load();
  // Before the first Present the count is 0: no frame has been drawn, so the cursor stays where it
  // is.
  if (rows > 0) {
    at = AppendText(out, at, size, "\x1b[");
    at = AppendNumber(out, at, size, rows);
    at = AppendText(out, at, size, ";1H\n");
  }
  return at;
}

void AnsiTerminal::Send(std::string_view bytes) {
  // What cannot be shown is not a failure of the run.
  [[maybe_unused]] bool sent = WriteAll(fd_, bytes);
}

}  // namespace kestovar
