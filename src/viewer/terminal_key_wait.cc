#include "viewer/terminal_key_wait.h"

#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "base/write_all.h"

namespace kestovar {
namespace {

constexpr int kSignalsThatEndTheWait[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handler must reach: the terminal and the settings to put
// back. Set before the handlers are installed, read only by the handler.
struct WaitInProgress {
  int input_fd = -1;
  int output_fd = -1;
  termios saved_settings{};
};
WaitInProgress g_wait;

void RestoreTerminalAndResignal(int signal_number) {
  tcsetattr(g_wait.input_fd, TCSANOW, &g_wait.saved_settings);
  static constexpr char kReset[] = "\x1b[0m\n";
  WriteAll(g_wait.output_fd, kReset, sizeof kReset - 1);
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// The key among `bytes` that ends a wait for `prompt`, or -1 for none.
// A terminal sends Enter as CR (or as LF once it maps CR to LF).
int EndingKey(const char* bytes, ssize_t count, KeyPrompt prompt) {
  if (prompt == KeyPrompt::kAnyKey) {
    return bytes[0] == '\n' ? '\r' : static_cast<unsigned char>(bytes[0]);
  }
  for (ssize_t i = 0; i < count; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') return '\r';
    if (prompt == KeyPrompt::kMore && (c == ' ' || c == 'q' || c == 'Q')) {
      return c == ' ' ? ' ' : 'q';
    }
  }
  return -1;
}

int ReadKeys(int input_fd, KeyPrompt prompt) {
  // A key such as an arrow sends several bytes at once; they are read
  // together so that none is left over for the next wait or the shell.
  char keys[64];
  for (;;) {
    ssize_t count = read(input_fd, keys, sizeof keys);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return -1;
    if (int key = EndingKey(keys, count, prompt); key != -1) return key;
  }
}

}  // namespace

int WaitForTerminalKey(int input_fd, int output_fd, KeyPrompt prompt) {
  termios saved;
  if (tcgetattr(input_fd, &saved) != 0) return -1;
  g_wait = {input_fd, output_fd, saved};

  struct sigaction handler {};
  handler.sa_handler = RestoreTerminalAndResignal;
  sigemptyset(&handler.sa_mask);
  struct sigaction previous[std::size(kSignalsThatEndTheWait)];
  for (size_t i = 0; i < std::size(kSignalsThatEndTheWait); ++i) {
    sigaction(kSignalsThatEndTheWait[i], nullptr, &previous[i]);
    // A signal the program was started to ignore stays ignored.
    if (previous[i].sa_handler != SIG_IGN) {
      sigaction(kSignalsThatEndTheWait[i], &handler, nullptr);
    }
  }

  termios keys_one_by_one = saved;
  keys_one_by_one.c_lflag &= ~(ICANON | ECHO);
  keys_one_by_one.c_cc[VMIN] = 1;
  keys_one_by_one.c_cc[VTIME] = 0;
  int key = -1;
  if (tcsetattr(input_fd, TCSANOW, &keys_one_by_one) == 0) {
    key = ReadKeys(input_fd, prompt);
    tcsetattr(input_fd, TCSANOW, &saved);
  }

  for (size_t i = 0; i < std::size(kSignalsThatEndTheWait); ++i) {
    sigaction(kSignalsThatEndTheWait[i], &previous[i], nullptr);
  }
  return key;
}

}  // namespace kestovar
