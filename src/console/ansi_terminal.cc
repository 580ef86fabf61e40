#include "console/ansi_terminal.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#if defined(__linux__)
#include <linux/kd.h>
#endif

#include "base/write_all.h"
#include "console/screen_grid.h"

namespace kestovar {
namespace {

constexpr double kTickSeconds = 1.0 / 18.2;

void SleepTicks(int ticks) {
  if (ticks <= 0) return;
  const double seconds = ticks * kTickSeconds;
  timespec wait{
      static_cast<time_t>(seconds),
      static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

// Appends the decimal digits of `value` (0 or more) without allocating.
std::size_t AppendNumber(char* out, std::size_t at, std::size_t size,
                         int value) {
  char digits[12];
  int count = 0;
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

AnsiTerminal::~AnsiTerminal() { Send(AnsiScreen::kReset); }

ScreenProbe AnsiTerminal::Probe() {
  winsize size{};
  int rows = 0;
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0) rows = size.ws_row;
  return {rows, colour_};
}

void AnsiTerminal::Present(const ScreenGrid& grid) {
  Send(screen_.Update(grid));
  rows_shown_.store(grid.rows());
}

bool AnsiTerminal::SpeakerTone(int hertz, int ticks) {
#if defined(__linux__)
  // Only a virtual console answers KDGKBTYPE; KIOCSOUND may still be
  // refused to a process that does not own the console.
  char type = 0;
  if (hertz <= 0 || ioctl(fd_, KDGKBTYPE, &type) != 0) return false;
  const unsigned long divisor = 1193180UL / static_cast<unsigned long>(hertz);
  if (ioctl(fd_, KIOCSOUND, divisor) != 0) return false;
  SleepTicks(ticks);
  ioctl(fd_, KIOCSOUND, 0UL);
  return true;
#else
  (void)hertz;
  (void)ticks;
  return false;
#endif
}

void AnsiTerminal::Tone(int hertz, int ticks) {
  if (SpeakerTone(hertz, ticks)) return;
  Bell();
  SleepTicks(ticks);
}

void AnsiTerminal::Bell() { Send("\a"); }

std::size_t AnsiTerminal::InterruptedEnd(char* out, std::size_t size) const {
  std::size_t at = AppendText(out, 0, size, AnsiScreen::kReset);
  const int rows = rows_shown_.load();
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
