/*
 * Drives a POSIX terminal through ioctl, termios and poll. KeysWithoutEcho saves the settings when
 * constructed, derives the key mode from them in Begin and writes them back in Restore, which its
 * destructor also calls. The two read functions share one result rule, a positive count for bytes
 * and -1 for the end or an error, but only ReadWaiting returns 0.
 */
#include "host/terminal_control.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <linux/kd.h>
#endif

namespace kestovar {

TerminalSize SizeOf(int stream) {
  winsize size{};
  if (ioctl(stream, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

struct KeysWithoutEcho::Saved {
  termios settings{};
};

KeysWithoutEcho::KeysWithoutEcho(int stream) : stream_(stream) {
  auto saved = std::make_unique<Saved>();
  // saved_ stays null when the settings cannot be read, and that makes Begin fail and Restore do
  // nothing.
  if (tcgetattr(stream_, &saved->settings) == 0) saved_ = std::move(saved);
}

bool KeysWithoutEcho::Begin(KeyReads reads) {
  if (saved_ == nullptr) return false;
  // Starting from the saved settings, not the current ones, lets Begin be called again with
  // another choice of reads.
  termios keys = saved_->settings;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = reads == KeyReads::kWaitForAKey ? 1 : 0;
  keys.c_cc[VTIME] = 0;
  return tcsetattr(stream_, TCSANOW, &keys) == 0;
}

KeysWithoutEcho::~KeysWithoutEcho() { Restore(); }

void KeysWithoutEcho::Restore() const noexcept {
  if (saved_ != nullptr) tcsetattr(stream_, TCSANOW, &saved_->settings);
}

long ReadWaiting(int stream, char* buffer, std::size_t size) {
  pollfd request{stream, POLLIN, 0};
  if (poll(&request, 1, 0) <= 0) return 0;
  if ((request.revents & POLLNVAL) != 0) return -1;
  // A hang-up or an error goes on to read(), which takes any bytes still there before the end is
  // reported.
  if ((request.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return 0;
  const ssize_t got = read(stream, buffer, size);
  if (got > 0) return got;
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  return -1;
}

long ReadWhenThere(int stream, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(stream, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? got : -1;
  }
}

bool SpeakerTone(int stream, int hertz, double seconds) {
#if defined(__linux__)
  // Only a virtual console answers KDGKBTYPE; KIOCSOUND may still be
  // refused to a process that does not own the console.
  char type = 0;
  if (hertz <= 0 || ioctl(stream, KDGKBTYPE, &type) != 0) return false;
  // KIOCSOUND takes a clock divisor, not a frequency: 440 hertz gives 1193180 / 440 = 2711.
  const unsigned long divisor = 1193180UL / static_cast<unsigned long>(hertz);
  if (ioctl(stream, KIOCSOUND, divisor) != 0) return false;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  // The tone goes on until it is switched off with 0.
  ioctl(stream, KIOCSOUND, 0UL);
  return true;
#else
  (void)stream;
  (void)hertz;
  (void)seconds;
  return false;
#endif
}

struct ScreenSequences::Saved {
  // Points at the environment's own string, so TERM must not be changed while this is in use.
  const char* term;
};

ScreenSequences::ScreenSequences(int)
    : saved_(std::make_unique<Saved>(Saved{std::getenv("TERM")})) {}

ScreenSequences::~ScreenSequences() = default;

const char* ScreenSequences::term() const { return saved_->term; }

void ScreenSequences::Restore() const noexcept {}

}  // namespace kestovar
