#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "console/stream_keyboard.h"
#include "console/terminal_keyboard.h"
#include "testing/test_pty.h"

namespace kestovar {
namespace {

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

TEST(TerminalKeyboardTest, RawModeForItsLifeThenTheOldSettings) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  termios before{};
  tcgetattr(pty.terminal, &before);
  before.c_lflag |= ICANON | ECHO | ISIG;
  tcsetattr(pty.terminal, TCSANOW, &before);
  {
    TerminalKeyboard keys(pty.terminal);
    ASSERT_NE(keys.saved(), nullptr);
    termios during{};
    tcgetattr(pty.terminal, &during);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(during.c_lflag & ISIG, 0u);
  }
  termios after{};
  tcgetattr(pty.terminal, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(TerminalKeyboardTest, EachKeyPressIsOneKey) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  TerminalKeyboard keys(pty.terminal);
  EXPECT_FALSE(keys.KeyWaiting());
  pty.Type("\x1b[Aq");
  ASSERT_TRUE(keys.KeyWaiting());
  keys.ReadKey();
  ASSERT_TRUE(keys.KeyWaiting());
  keys.ReadKey();
  EXPECT_FALSE(keys.KeyWaiting());
}

TEST(TerminalKeyboardTest, NotATerminalChangesNothing) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    TerminalKeyboard keys(fds[0]);
    EXPECT_EQ(keys.saved(), nullptr);
  }
  close(fds[0]);
  close(fds[1]);
}

TEST(StreamKeyboardTest, EachByteIsAKeyAndTheEndIsNone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  StreamKeyboard keys(fds[0]);
  EXPECT_FALSE(keys.KeyWaiting());  // nothing yet: does not block
  ASSERT_EQ(write(fds[1], "y\n", 2), 2);
  close(fds[1]);
  for (int key = 0; key < 2; ++key) {
    ASSERT_TRUE(keys.KeyWaiting()) << key;
    EXPECT_TRUE(keys.KeyWaiting()) << key;  // asking again reads nothing
    keys.ReadKey();
  }
  EXPECT_FALSE(keys.KeyWaiting());
  keys.ReadKey();
  EXPECT_FALSE(keys.KeyWaiting());
  close(fds[0]);
}

TEST(StreamKeyboardTest, EmptyOrClosedInputHasNoKeys) {
  const int null = open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  StreamKeyboard keys(null);
  EXPECT_FALSE(keys.KeyWaiting());
  close(null);
  StreamKeyboard closed(null);
  EXPECT_FALSE(closed.KeyWaiting());
}

}  // namespace
}  // namespace kestovar
