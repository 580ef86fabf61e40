#include "driver/interrupt_exit.h"

#include <gtest/gtest.h>

#include <string>

#include "console/terminal_keyboard.h"
#include "host/interrupts.h"
#include "shell/standard_error.h"
#include "testing/forked_child.h"
#include "testing/test_pipe.h"
#include "testing/test_pty.h"

namespace kestovar {
namespace {

// A Ctrl-C that arrives after the keyboard turned echo off but before the
// handler is installed waits for the handler, which puts echo back.
TEST(InterruptExitTest, ASignalBeforeTheHandlerWaitsForIt) {
  TestPty pty(TestPty::Mode::kCooked);
  ASSERT_TRUE(pty.ok());
  const PtySettings before = pty.Settings();
  ASSERT_TRUE(before.echo);
  TestPipe output;
  ASSERT_TRUE(output.ok());

  ForkedChild child([&] {
    HoldInterrupts();
    TerminalKeyboard keys(pty.terminal);
    RaiseSignal(TestSignal::kInterrupt);  // in the gap
    InstallInterruptExit({&keys, nullptr, nullptr, output.write_end});
  });
  ASSERT_TRUE(child.ok());
  EXPECT_EQ(child.Wait(), StatusEndedBy(TestSignal::kInterrupt));
  EXPECT_EQ(pty.Settings(), before);
}

// Lines held back while a live screen was drawn are not lost to a signal.
TEST(InterruptExitTest, HeldDiagnosticsAreWrittenOnTheWayOut) {
  TestPipe errors;
  TestPipe output;
  ASSERT_TRUE(errors.ok() && output.ok());
  ForkedChild child([&] {
    HoldInterrupts();
    StandardError diagnostics("kestovar", errors.write_end, true);
    diagnostics.Line("warning: held");
    InstallInterruptExit(
        {nullptr, nullptr, nullptr, output.write_end, &diagnostics});
    RaiseSignal(TestSignal::kTerminate);
  });
  ASSERT_TRUE(child.ok());
  errors.CloseWriteEnd();
  const std::string written = errors.ReadToEnd();
  EXPECT_EQ(child.Wait(), StatusEndedBy(TestSignal::kTerminate));
  EXPECT_EQ(written, "kestovar: warning: held\n");
  EXPECT_EQ(output.Drain(), "");
}

}  // namespace
}  // namespace kestovar
