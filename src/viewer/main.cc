// kestovar-view: shows a display file as a caller of the board sees it, or
// converts it (viewer/viewer.h). Only the platform's pieces are here.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "base/failure.h"
#include "console/ansi_terminal.h"
#include "host/disk_file_system.h"
#include "host/local_time.h"
#include "host/shared_libraries.h"
#include "host/streams.h"
#include "host/terminal_control.h"
#include "shell/exit_status.h"
#include "shell/standard_error.h"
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
      : keys_can_be_pressed_(IsTerminal(kStandardInput) &&
                             IsTerminal(kStandardOutput)) {}

  int WaitForKey(KeyPrompt prompt) override {
    if (!keys_can_be_pressed_) return -1;
    std::fflush(stdout);
    return WaitForTerminalKey(kStandardInput, kStandardOutput, prompt);
  }

 private:
  bool keys_can_be_pressed_;
};

// The terminal's size; 24 rows by 80 columns where it cannot be read.
TerminalSize StandardOutputSize() {
  TerminalSize size = SizeOf(kStandardOutput);
  if (size.rows == 0) size.rows = 24;
  if (size.columns == 0) size.columns = 80;
  return size;
}

}  // namespace
}  // namespace kestovar

int main(int argc, char** argv) {
  using namespace kestovar;
  StandardError complaints(kViewerProgram);
  DiskFileSystem files;
  StandardOutput standard_output;
  StandardKeys keys;
  HostSharedLibraries libraries;
  const TerminalSize size = StandardOutputSize();
  ViewerPlatform platform{
      .files = files,
      .standard_output = standard_output,
      .keys = keys,
      .libraries = libraries,
      .complaints = complaints,
      .output_is_terminal =
          IsTerminal(kStandardOutput) && IsTerminal(kStandardInput),
      .standard_output_is_terminal = IsTerminal(kStandardOutput),
      .terminal_rows = size.rows,
      .terminal_columns = size.columns,
      .colour = ColourWanted(std::getenv("NO_COLOR")),
      .today = LocalDateToday(),
  };
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return RunViewer(args, platform);
  } catch (const std::bad_alloc&) {
    complaints.Line("out of memory (error " + std::to_string(kOutOfMemory) +
                    ")");
  } catch (const std::exception& failure) {
    complaints.Line(std::string("failed: ") + failure.what());
  } catch (...) {
    complaints.Line("failed for a reason not known");
  }
  return kExitFailure;
}
