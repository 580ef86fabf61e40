// kestovar-view FILE: shows a display file in the terminal as a caller of
// the board sees it.
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "viewer/display_renderer.h"
#include "viewer/terminal_key_wait.h"

namespace kestovar {
namespace {

constexpr const char kUsage[] =
    "Usage: kestovar-view FILE\n"
    "Shows the display file FILE as a caller of the board sees it: colour\n"
    "codes as colours, code page 437 characters as their glyphs, and a\n"
    "wait for a key at each @PAUSE@ and @ENTER@ when run in a terminal.\n"
    "\n"
    "  --help  show this text\n";

// Standard output, with waits for keys on standard input when both are a
// terminal; otherwise each prompt is shown and passed over.
class StandardScreen : public CallerScreen {
 public:
  StandardScreen()
      : keys_can_be_pressed_(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {}

  void Write(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  }

  void WaitForKey(KeyPrompt prompt) override {
    if (!keys_can_be_pressed_) return;
    std::fflush(stdout);
    WaitForTerminalKey(STDIN_FILENO, STDOUT_FILENO, prompt);
  }

 private:
  bool keys_can_be_pressed_;
};

// Reads the whole of `path` into `bytes`; on failure returns the errno.
int ReadWholeFile(const char* path, std::string& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return errno;
  char buffer[1 << 16];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, count);
  }
  int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  return error;
}

int Run(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string file;
  if (int error = ReadWholeFile(argv[1], file); error != 0) {
    std::fprintf(stderr, "kestovar-view: cannot read %s: %s\n", argv[1],
                 std::strerror(error));
    return 1;
  }
  StandardScreen screen;
  RenderDisplayFile(file, screen);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kestovar-view: cannot write the display: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace kestovar

int main(int argc, char** argv) { return kestovar::Run(argc, argv); }
