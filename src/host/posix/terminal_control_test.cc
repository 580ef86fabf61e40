/*
 * Tries the terminal functions on a pseudo-terminal, whose settings can be read back, and on a
 * pipe, which is no terminal but can be filled, emptied and closed. Where a call should have no
 * effect, the tests look at the state afterwards as well as at the result.
 */
#include "host/terminal_control.h"

#include <gtest/gtest.h>

#include "testing/test_pipe.h"
#include "testing/test_pty.h"

namespace kestovar {
namespace {

TEST(TerminalControlTest, SizeOfATerminalAndOfAPipe) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  pty.SetRows(43);
  EXPECT_EQ(SizeOf(pty.terminal).rows, 43);
  EXPECT_EQ(SizeOf(pty.terminal).columns, 80);
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  EXPECT_EQ(SizeOf(pipe.write_end).columns, 0);
  EXPECT_EQ(SizeOf(pipe.write_end).rows, 0);
}

TEST(KeysWithoutEchoTest, TheModeForItsLifeThenTheOldSettings) {
  for (KeyReads reads : {KeyReads::kReturnAtOnce, KeyReads::kWaitForAKey}) {
    // Cooked mode starts with line input and echo on, so that switching them off can be seen.
    TestPty pty(TestPty::Mode::kCooked);
    ASSERT_TRUE(pty.ok());
    const PtySettings before = pty.Settings();
    ASSERT_TRUE(before.canonical && before.echo && before.signals);
    {
      KeysWithoutEcho mode(pty.terminal);
      ASSERT_TRUE(mode.saved());
      EXPECT_EQ(pty.Settings(), before) << "changed before Begin";
      ASSERT_TRUE(mode.Begin(reads));
      const PtySettings during = pty.Settings();
      EXPECT_FALSE(during.canonical);
      EXPECT_FALSE(during.echo);
      // Begin clears only ICANON and ECHO, so Ctrl-C still raises a signal.
      EXPECT_TRUE(during.signals);
      EXPECT_EQ(during.minimum_bytes, reads == KeyReads::kWaitForAKey ? 1 : 0);
      mode.Restore();
      EXPECT_EQ(pty.Settings(), before);
      // Begun again so that the check after the block tests the destructor and not the Restore()
      // above.
      ASSERT_TRUE(mode.Begin(reads));
    }
    EXPECT_EQ(pty.Settings(), before);
  }
}

TEST(KeysWithoutEchoTest, NotATerminalChangesNothing) {
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  KeysWithoutEcho mode(pipe.read_end);
  EXPECT_FALSE(mode.saved());
  EXPECT_FALSE(mode.Begin(KeyReads::kReturnAtOnce));
  mode.Restore();
}

TEST(ReadWaitingTest, WhatIsThereNothingOrTheEnd) {
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  char buffer[8];
  EXPECT_EQ(ReadWaiting(pipe.read_end, buffer, sizeof buffer), 0);
  ASSERT_TRUE(pipe.Write("abc"));
  // Room for two bytes takes "ab" and leaves "c" for the next read.
  EXPECT_EQ(ReadWaiting(pipe.read_end, buffer, 2), 2);
  EXPECT_EQ(ReadWaiting(pipe.read_end, buffer, sizeof buffer), 1);
  EXPECT_EQ(buffer[0], 'c');
  pipe.CloseWriteEnd();
  // Once the writer is gone an empty pipe is at its end, hence -1 where the open one gave 0.
  EXPECT_EQ(ReadWaiting(pipe.read_end, buffer, sizeof buffer), -1);
  const int closed = pipe.read_end;
  pipe.CloseReadEnd();
  // The number was kept from before the close, and poll marks a descriptor that is not open with
  // POLLNVAL.
  EXPECT_EQ(ReadWaiting(closed, buffer, sizeof buffer), -1);
}

TEST(ReadWhenThereTest, ReadsWhatCameOrTheEnd) {
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  ASSERT_TRUE(pipe.Write("xy"));
  char buffer[8];
  EXPECT_EQ(ReadWhenThere(pipe.read_end, buffer, sizeof buffer), 2);
  pipe.CloseWriteEnd();
  EXPECT_EQ(ReadWhenThere(pipe.read_end, buffer, sizeof buffer), -1);
}

TEST(SpeakerToneTest, APseudoTerminalHasNoSpeaker) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  EXPECT_FALSE(SpeakerTone(pty.terminal, 660, 0.0));
  // Nothing may have been written to the terminal in place of the tone.
  EXPECT_EQ(pty.Drain(), "");
}

}  // namespace
}  // namespace kestovar
