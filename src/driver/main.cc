// kestovar: writes the day's bulletin display file for a Wildcat board.
//
// main picks the platform's pieces (the live terminal or the plain-text
// log, the keyboard, the clock, the disk) and hands them to RunProgram.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/disk_file_system.h"
#include "base/version.h"
#include "base/write_all.h"
#include "calendar/calendar_day.h"
#include "console/ansi_terminal.h"
#include "console/console.h"
#include "console/log_terminal.h"
#include "console/stream_keyboard.h"
#include "console/system_clock.h"
#include "console/terminal_keyboard.h"
#include "driver/init_option.h"
#include "driver/interrupt_exit.h"
#include "driver/program.h"

namespace kestovar {
namespace {

constexpr char kHelp[] =
    "Usage: kestovar [DATE]\n"
    "       kestovar --init DIR\n"
    "Writes the day's bulletin display file as KESTOVAR.CFG in the current\n"
    "directory describes it. DATE (7/4 or 0704) runs for that month and day\n"
    "of this year instead of today.\n"
    "\n"
    "  --init DIR  make a new board in folder DIR: KESTOVAR.CFG, the sample\n"
    "              data in DIR/BBS/DATA, the output folder DIR/BBS/DISP\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 bulletin written, 1 KESTOVAR.CFG missing or not valid,\n"
    "2 unexpected failure (reported on the screen).\n";
constexpr char kVersion[] = "kestovar " KESTOVAR_VERSION "\n";

LocalDate Today() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int Run(std::string command_line) {
  // A reader of the log that goes away must not change the exit status.
  signal(SIGPIPE, SIG_IGN);
  // Past a file-size limit a write must fail like any other, so that the
  // temporary bulletin is removed and the failure reported, instead of the
  // process being killed with the temporary file left behind.
  signal(SIGXFSZ, SIG_IGN);

  // A Ctrl-C from here on waits until the handler that puts the keyboard's
  // terminal settings back is installed.
  HoldInterrupts();
  DiskFileSystem file_system;
  SystemClock clock;
  std::optional<TerminalKeyboard> terminal_keys;
  std::optional<StreamKeyboard> stream_keys;
  Keyboard* keyboard;
  if (isatty(STDIN_FILENO)) {
    keyboard = &terminal_keys.emplace(STDIN_FILENO);
  } else {
    keyboard = &stream_keys.emplace(STDIN_FILENO);
  }
  std::optional<AnsiTerminal> live;
  std::optional<LogTerminal> log;
  Terminal* terminal;
  if (isatty(STDOUT_FILENO)) {
    terminal = &live.emplace(STDOUT_FILENO, ColourWanted(getenv("NO_COLOR")));
  } else {
    terminal = &log.emplace();
  }
  InstallInterruptHandlers({terminal_keys ? &*terminal_keys : nullptr,
                            live ? &*live : nullptr, log ? &*log : nullptr,
                            STDOUT_FILENO});

  Console console(*terminal, clock, *keyboard);
  ProgramContext context{console, file_system, Today(),
                         std::move(command_line)};
  int status = kUnexpectedFailure;
  try {
    status = RunProgram(context);
  } catch (...) {
    // Only the end of a run itself can get here (no memory left); the
    // terminal is still put right below.
  }
  BlockInterrupts();
  if (log) WriteAll(STDOUT_FILENO, log->Text());
  // The live terminal is reset and the keyboard's settings put back as
  // they go out of scope.
  return status;
}

}  // namespace
}  // namespace kestovar

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kestovar::kHelp, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(kestovar::kVersion, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--init") == 0) {
    if (argc != 3 || argv[2][0] == '\0') {
      std::fputs("kestovar: --init needs one folder: kestovar --init DIR\n",
                 stderr);
      return kestovar::kUnexpectedFailure;
    }
    return kestovar::RunInitOption(argv[2]);
  }
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  try {
    return kestovar::Run(std::move(command_line));
  } catch (...) {
    return kestovar::kUnexpectedFailure;
  }
}
