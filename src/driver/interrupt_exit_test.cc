#include "driver/interrupt_exit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "console/terminal_keyboard.h"
#include "testing/test_pty.h"

namespace kestovar {
namespace {

// A Ctrl-C that arrives after the keyboard turned echo off but before the
// handler is installed waits for the handler, which puts echo back.
TEST(InterruptExitTest, ASignalBeforeTheHandlerWaitsForIt) {
  TestPty pty(TestPty::Mode::kCooked);
  ASSERT_TRUE(pty.ok());
  termios before{};
  ASSERT_EQ(tcgetattr(pty.terminal, &before), 0);
  ASSERT_NE(before.c_lflag & ECHO, 0u);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HoldInterrupts();
    TerminalKeyboard keys(pty.terminal);
    raise(SIGINT);  // in the gap
    const int null = open("/dev/null", O_WRONLY);
    InstallInterruptHandlers({&keys, nullptr, nullptr, null});
    _exit(3);  // the signal must have ended the process
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  termios after{};
  ASSERT_EQ(tcgetattr(pty.terminal, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

}  // namespace
}  // namespace kestovar
