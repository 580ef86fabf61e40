/*
 * Checks how raw input bytes are divided into key presses, first through KeyPressLength alone,
 * then through the two keyboards reading a pseudo-terminal or a pipe. The tests put bytes in at
 * one end and call KeyWaiting and ReadKey at the other, so they also fix that asking takes nothing
 * and that ended or unreadable input has no keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/stream_keyboard.h"
#include "console/terminal_keyboard.h"
#include "testing/test_pipe.h"
#include "testing/test_pty.h"

namespace kestovar {
namespace {

// A sequence cut short counts as the bytes present and a broken one as its first byte. Input that
// is not empty therefore gives at least 1, and a reader that removes this many bytes always moves
// on. A carriage return and line feed are two presses.
TEST(KeyPressLengthTest, OneKeyPressOfBytes) {
  struct {
    std::string bytes;
    std::size_t length;
  } const cases[] = {
      {"", 0},
      {"a", 1},
      {"ab", 1},
      {"\r\n", 1},
      {"\x1b", 1},
      {"\x1b\x1b", 1},
      {"\x1b[A", 3},  // cursor up
      {"\x1b[Ax", 3},
      {"\x1b[15~", 5},   // F5
      {"\x1b[1;5C", 6},  // Ctrl+Right
      {"\x1b[1;5", 5},   // cut short
      {"\x1bOP", 3},     // F1
      {"\x1bO", 2},
      {"\x1bx", 2},         // Alt+x
      {"\xc3\xa9x", 2},     // é
      {"\xe2\x82\xac", 3},  // €
      {"\xf0\x9f\x98\x80", 4},
      {"\xe2\x82", 2},
      {"\xc3x", 1},  // broken UTF-8: one byte
      {"\x80", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyPressLength(c.bytes), c.length)
        << testing::PrintToString(c.bytes);
  }
}

TEST(TerminalKeyboardTest, KeysWithoutEchoForItsLifeThenTheOldSettings) {
  TestPty pty(TestPty::Mode::kCooked);
  ASSERT_TRUE(pty.ok());
  const PtySettings before = pty.Settings();
  {
    TerminalKeyboard keys(pty.terminal);
    ASSERT_TRUE(keys.mode().saved());
    const PtySettings during = pty.Settings();
    EXPECT_FALSE(during.canonical);
    EXPECT_FALSE(during.echo);
    EXPECT_TRUE(during.signals);
  }
  // The inner scope has ended the keyboard's life, so this compares the settings its destruction
  // left behind.
  EXPECT_EQ(pty.Settings(), before);
}

TEST(TerminalKeyboardTest, EachKeyPressIsOneKey) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  TerminalKeyboard keys(pty.terminal);
  EXPECT_FALSE(keys.KeyWaiting());
  // Four bytes but two presses: the first ReadKey takes the three of cursor up, the second takes
  // q.
  pty.Type("\x1b[Aq");
  ASSERT_TRUE(keys.KeyWaiting());
  keys.ReadKey();
  ASSERT_TRUE(keys.KeyWaiting());
  keys.ReadKey();
  EXPECT_FALSE(keys.KeyWaiting());
}

TEST(TerminalKeyboardTest, NotATerminalChangesNothing) {
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  TerminalKeyboard keys(pipe.read_end);
  EXPECT_FALSE(keys.mode().saved());
  EXPECT_FALSE(keys.KeyWaiting());
}

TEST(StreamKeyboardTest, EachByteIsAKeyAndTheEndIsNone) {
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  StreamKeyboard keys(pipe.read_end);
  EXPECT_FALSE(keys.KeyWaiting());  // nothing yet: does not block
  ASSERT_TRUE(pipe.Write("y\n"));
  // The two bytes already written stay readable after the close; the end of input shows only
  // behind them.
  pipe.CloseWriteEnd();
  for (int key = 0; key < 2; ++key) {
    ASSERT_TRUE(keys.KeyWaiting()) << key;
    EXPECT_TRUE(keys.KeyWaiting()) << key;  // asking again reads nothing
    keys.ReadKey();
  }
  EXPECT_FALSE(keys.KeyWaiting());
  keys.ReadKey();
  EXPECT_FALSE(keys.KeyWaiting());
}

TEST(StreamKeyboardTest, EmptyOrClosedInputHasNoKeys) {
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  pipe.CloseWriteEnd();
  StreamKeyboard keys(pipe.read_end);
  EXPECT_FALSE(keys.KeyWaiting());
  // The number is noted first so that a keyboard can be built on a descriptor that is already
  // closed.
  const int closed_stream = pipe.read_end;
  pipe.CloseReadEnd();
  StreamKeyboard closed(closed_stream);
  EXPECT_FALSE(closed.KeyWaiting());
}

}  // namespace
}  // namespace kestovar
