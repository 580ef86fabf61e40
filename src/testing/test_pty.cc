/*
 * Opens a pseudo-terminal pair and works both ends from one process: Type writes to `person`,
 * Drain reads what came out there, and Settings and PendingInput look at `terminal`. Both
 * descriptors stay open until the destructor. Check ok() first, since the other methods use the
 * descriptors as they are.
 */
#include "testing/test_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kestovar {

TestPty::TestPty(Mode mode) {
  person = posix_openpt(O_RDWR | O_NOCTTY);
  // A failure here leaves `terminal` at -1, so ok() is false even if `person` is open; the
  // destructor still closes `person`.
  if (person < 0 || grantpt(person) != 0 || unlockpt(person) != 0) return;
  terminal = open(ptsname(person), O_RDWR | O_NOCTTY);
  if (terminal < 0 || mode == Mode::kCooked) return;
  termios raw{};
  tcgetattr(terminal, &raw);
  cfmakeraw(&raw);
  tcsetattr(terminal, TCSANOW, &raw);
}

TestPty::~TestPty() {
  if (terminal >= 0) close(terminal);
  if (person >= 0) close(person);
}

void TestPty::SetRows(int rows) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = 80;
  ioctl(terminal, TIOCSWINSZ, &size);
}

std::string TestPty::Drain() {
  std::string out;
  char buffer[4096];
  pollfd request{person, POLLIN, 0};
  // Ends after 20 ms without output, so whatever comes later is left for the next call.
  while (poll(&request, 1, 20) > 0 && (request.revents & POLLIN)) {
    const ssize_t got = read(person, buffer, sizeof buffer);
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

void TestPty::Type(const std::string& keys) {
  (void)!write(person, keys.data(), keys.size());
  // In canonical mode an unfinished line is not readable, so the full 100 ms pass.
  pollfd request{terminal, POLLIN, 0};
  poll(&request, 1, 100);
}

PtySettings TestPty::Settings() const {
  termios now{};
  if (tcgetattr(terminal, &now) != 0) return {};
  return {(now.c_lflag & ICANON) != 0,
          (now.c_lflag & ECHO) != 0,
          (now.c_lflag & ISIG) != 0,
          now.c_lflag,
          now.c_iflag,
          now.c_cc[VMIN],
          now.c_cc[VTIME]};
}

std::string TestPty::PendingInput() {
  termios saved{};
  tcgetattr(terminal, &saved);
  termios raw = saved;
  // Without canonical mode an unfinished line can be read too.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(terminal, TCSANOW, &raw);
  const int flags = fcntl(terminal, F_GETFL);
  fcntl(terminal, F_SETFL, flags | O_NONBLOCK);
  std::string pending;
  char buffer[256];
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
    pending.append(buffer, static_cast<std::size_t>(got));
  fcntl(terminal, F_SETFL, flags);
  tcsetattr(terminal, TCSANOW, &saved);
  return pending;
}

}  // namespace kestovar
