// kestovar-view: shows a display file as a caller of the board sees it, or
// converts it (viewer/viewer.h). Only the platform's pieces are here.
#include <errno.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/disk_file_system.h"
#include "base/failure.h"
#include "console/ansi_terminal.h"
#include "viewer/terminal_key_wait.h"
#include "viewer/viewer.h"

namespace kestovar {
namespace {

// Standard output through stdio; Commit() flushes and reports a failure.
class StandardOutput : public OutputFile {
 public:
  void Append(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
      Fail();
    }
  }
  void Commit() override {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) Fail();
  }

 private:
  [[noreturn]] void Fail() { ThrowErrno(errno, "standard output"); }
};

// Keys from standard input when it and standard output are a terminal.
class StandardKeys : public KeyWaiter {
 public:
  StandardKeys()
      : keys_can_be_pressed_(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {}

  int WaitForKey(KeyPrompt prompt) override {
    if (!keys_can_be_pressed_) return -1;
    std::fflush(stdout);
    return WaitForTerminalKey(STDIN_FILENO, STDOUT_FILENO, prompt);
  }

 private:
  bool keys_can_be_pressed_;
};

// The terminal's rows and columns; 24 by 80 when they cannot be read.
winsize TerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = {};
  if (size.ws_row == 0) size.ws_row = 24;
  if (size.ws_col == 0) size.ws_col = 80;
  return size;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  return date;
}

}  // namespace
}  // namespace kestovar

int main(int argc, char** argv) {
  using namespace kestovar;
  DiskFileSystem files;
  StandardOutput standard_output;
  StandardKeys keys;
  const winsize size = TerminalSize();
  ViewerPlatform platform{
      .files = files,
      .standard_output = standard_output,
      .keys = keys,
      .standard_error = stderr,
      .output_is_terminal = isatty(STDOUT_FILENO) && isatty(STDIN_FILENO),
      .standard_output_is_terminal = isatty(STDOUT_FILENO) != 0,
      .terminal_rows = size.ws_row,
      .terminal_columns = size.ws_col,
      .colour = ColourWanted(std::getenv("NO_COLOR")),
      .today = Today(),
  };
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return RunViewer(args, platform);
  } catch (...) {
    return 1;
  }
}
