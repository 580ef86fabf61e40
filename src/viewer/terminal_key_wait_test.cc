/*
 * Runs WaitForTerminalKey on a real pseudo-terminal and checks the key returned, the input left
 * over and the settings put back. Keys are typed before the call, or once a wait in a second
 * thread or forked child is seen to have turned echo off. The last test uses a pipe, which is no
 * terminal.
 */
#include "viewer/terminal_key_wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "host/streams.h"
#include "testing/forked_child.h"
#include "testing/test_pipe.h"
#include "testing/test_pty.h"

namespace kestovar {
namespace {

using std::chrono::milliseconds;

// A pseudo-terminal with its usual settings: the test types on
// `pty_.person`, the wait reads `pty_.terminal`.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    original_ = pty_.Settings();
    ASSERT_TRUE(original_.canonical);
    ASSERT_TRUE(original_.echo);
  }

  // Waits (a bounded time) until the wait has taken over the terminal.
  bool WaitTakesOver() {
    // At least two seconds pass before this gives up.
    for (int i = 0; i < 2000; ++i) {
      if (!pty_.Settings().echo) return true;
      std::this_thread::sleep_for(milliseconds(1));
    }
    return false;
  }

  void ExpectSettingsRestored() { EXPECT_EQ(pty_.Settings(), original_); }

  TestPty pty_{TestPty::Mode::kCooked};
  PtySettings original_;
};

TEST_F(PtyTest, AnyKeyTakesTheWholeKeyAndRestoresTheTerminal) {
  pty_.Type("\x1b[A");  // an arrow key: three bytes for one press
  EXPECT_EQ(
      WaitForTerminalKey(pty_.terminal, kStandardOutput, KeyPrompt::kAnyKey),
      0x1b);
  ExpectSettingsRestored();
  // A leftover `[A` would show here if only the first byte had been read.
  EXPECT_EQ(pty_.PendingInput(), "");
}

TEST_F(PtyTest, EnterWaitsForEnterWithoutEcho) {
  std::atomic<bool> done = false;
  int key = 0;
  std::thread waiter([&] {
    key = WaitForTerminalKey(pty_.terminal, kStandardOutput, KeyPrompt::kEnter);
    done = true;
  });
  // Keys typed while echo was still on would come back in Drain below.
  ASSERT_TRUE(WaitTakesOver());
  pty_.Type("ab");
  // Gives a wait that wrongly ended on `ab` time to set `done`.
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(done) << "returned before Enter";
  pty_.Type("\r");
  waiter.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(key, '\r');
  ExpectSettingsRestored();
  EXPECT_EQ(pty_.Drain(), "") << "keys were echoed";
}

TEST_F(PtyTest, MoreTakesEnterSpaceOrQ) {
  struct Case {
    const char* typed;
    int key;
  } cases[] = {{"ab \r", ' '}, {"xQ", 'q'}, {"z\n", '\r'}, {"q", 'q'}};
  // In `ab \r` the space is the first byte that ends the wait, so the CR behind it is not looked
  // at.
  for (const Case& c : cases) {
    pty_.Type(c.typed);
    EXPECT_EQ(
        WaitForTerminalKey(pty_.terminal, kStandardOutput, KeyPrompt::kMore),
        c.key)
        << c.typed;
    pty_.PendingInput();  // what followed the key
  }
  ExpectSettingsRestored();
}

TEST_F(PtyTest, InterruptRestoresTheTerminalAndEndsTheProgram) {
  TestPipe output;
  ASSERT_TRUE(output.ok());
  ForkedChild child([&] {
    output.CloseReadEnd();
    WaitForTerminalKey(pty_.terminal, output.write_end, KeyPrompt::kAnyKey);
  });
  ASSERT_TRUE(child.ok());
  // A pipe reaches its end only when every write end is closed, the parent's included.
  output.CloseWriteEnd();
  const bool took_over = WaitTakesOver();
  // The handler is installed before echo goes off, so from here on the signal must find it.
  if (took_over) child.Send(TestSignal::kInterrupt);
  ASSERT_TRUE(took_over);
  EXPECT_EQ(child.Wait(), StatusEndedBy(TestSignal::kInterrupt));
  // Settings belong to the terminal, not to a process, so the parent sees what the child's handler
  // restored.
  ExpectSettingsRestored();
  EXPECT_EQ(output.ReadToEnd(), "\x1b[0m\n");
}

// A pipe has no terminal settings to save, so the call returns before it reads and the byte stays.
TEST(TerminalKeyWaitTest, NoWaitWhenInputIsNoTerminal) {
  TestPipe input;
  ASSERT_TRUE(input.ok());
  ASSERT_TRUE(input.Write("x"));
  EXPECT_EQ(
      WaitForTerminalKey(input.read_end, kStandardOutput, KeyPrompt::kAnyKey),
      -1);
  EXPECT_EQ(input.Drain(), "x") << "the key was read";
}

}  // namespace
}  // namespace kestovar
