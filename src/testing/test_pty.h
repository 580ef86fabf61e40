// A pseudo-terminal pair for tests of the terminal back ends: the program
// side (`terminal`) and the side a person would type on and read
// (`person`). The terminal side starts raw, so bytes pass unchanged.
#ifndef KESTOVAR_TESTING_TEST_PTY_H_
#define KESTOVAR_TESTING_TEST_PTY_H_

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace kestovar {

class TestPty {
 public:
  TestPty() {
    person = posix_openpt(O_RDWR | O_NOCTTY);
    if (person < 0 || grantpt(person) != 0 || unlockpt(person) != 0) return;
    terminal = open(ptsname(person), O_RDWR | O_NOCTTY);
    if (terminal < 0) return;
    termios raw{};
    tcgetattr(terminal, &raw);
    cfmakeraw(&raw);
    tcsetattr(terminal, TCSANOW, &raw);
  }
  ~TestPty() {
    if (terminal >= 0) close(terminal);
    if (person >= 0) close(person);
  }
  TestPty(const TestPty&) = delete;
  TestPty& operator=(const TestPty&) = delete;

  bool ok() const { return person >= 0 && terminal >= 0; }

  void SetRows(int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    ioctl(terminal, TIOCSWINSZ, &size);
  }

  // Everything the program side has written so far.
  std::string Drain() {
    std::string out;
    char buffer[4096];
    pollfd request{person, POLLIN, 0};
    while (poll(&request, 1, 20) > 0 && (request.revents & POLLIN)) {
      const ssize_t got = read(person, buffer, sizeof buffer);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }

  void Type(const std::string& keys) {
    (void)!write(person, keys.data(), keys.size());
    // Let the line discipline pass the bytes through.
    pollfd request{terminal, POLLIN, 0};
    poll(&request, 1, 100);
  }

  int person = -1;
  int terminal = -1;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_TEST_PTY_H_
