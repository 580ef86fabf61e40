#include "viewer/terminal_key_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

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
    ASSERT_EQ(tcgetattr(pty_.terminal, &original_), 0);
    ASSERT_TRUE(original_.c_lflag & ICANON);
    ASSERT_TRUE(original_.c_lflag & ECHO);
  }

  void Type(std::string_view keys) {
    ASSERT_EQ(write(pty_.person, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  // Waits (a bounded time) until the wait has taken over the terminal.
  bool WaitTakesOver() {
    for (int i = 0; i < 2000; ++i) {
      termios now;
      if (tcgetattr(pty_.terminal, &now) == 0 && !(now.c_lflag & ECHO))
        return true;
      std::this_thread::sleep_for(milliseconds(1));
    }
    return false;
  }

  void ExpectSettingsRestored() {
    termios now;
    ASSERT_EQ(tcgetattr(pty_.terminal, &now), 0);
    EXPECT_EQ(now.c_lflag, original_.c_lflag);
    EXPECT_EQ(now.c_iflag, original_.c_iflag);
    EXPECT_EQ(now.c_cc[VMIN], original_.c_cc[VMIN]);
    EXPECT_EQ(now.c_cc[VTIME], original_.c_cc[VTIME]);
  }

  // What is left to read on `fd` right now, in any mode.
  static std::string Pending(int fd, bool is_terminal) {
    termios saved;
    if (is_terminal) {
      tcgetattr(fd, &saved);
      termios raw = saved;
      raw.c_lflag &= ~ICANON;
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 0;
      tcsetattr(fd, TCSANOW, &raw);
    }
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string pending;
    char buffer[256];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
      pending.append(buffer, count);
    }
    fcntl(fd, F_SETFL, flags);
    if (is_terminal) tcsetattr(fd, TCSANOW, &saved);
    return pending;
  }

  TestPty pty_{TestPty::Mode::kCooked};
  termios original_{};
};

TEST_F(PtyTest, AnyKeyTakesTheWholeKeyAndRestoresTheTerminal) {
  Type("\x1b[A");  // an arrow key: three bytes for one press
  EXPECT_EQ(
      WaitForTerminalKey(pty_.terminal, STDOUT_FILENO, KeyPrompt::kAnyKey),
      0x1b);
  ExpectSettingsRestored();
  EXPECT_EQ(Pending(pty_.terminal, true), "");
}

TEST_F(PtyTest, EnterWaitsForEnterWithoutEcho) {
  std::atomic<bool> done = false;
  int key = 0;
  std::thread waiter([&] {
    key = WaitForTerminalKey(pty_.terminal, STDOUT_FILENO, KeyPrompt::kEnter);
    done = true;
  });
  ASSERT_TRUE(WaitTakesOver());
  Type("ab");
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(done) << "returned before Enter";
  Type("\r");
  waiter.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(key, '\r');
  ExpectSettingsRestored();
  EXPECT_EQ(Pending(pty_.person, false), "") << "keys were echoed";
}

TEST_F(PtyTest, MoreTakesEnterSpaceOrQ) {
  struct Case {
    const char* typed;
    int key;
  } cases[] = {{"ab \r", ' '}, {"xQ", 'q'}, {"z\n", '\r'}, {"q", 'q'}};
  for (const Case& c : cases) {
    Type(c.typed);
    EXPECT_EQ(
        WaitForTerminalKey(pty_.terminal, STDOUT_FILENO, KeyPrompt::kMore),
        c.key)
        << c.typed;
    Pending(pty_.terminal, true);  // what followed the key
  }
  ExpectSettingsRestored();
}

TEST_F(PtyTest, InterruptRestoresTheTerminalAndEndsTheProgram) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(output[0]);
    WaitForTerminalKey(pty_.terminal, output[1], KeyPrompt::kAnyKey);
    _exit(3);  // the wait must not return
  }
  close(output[1]);
  bool took_over = WaitTakesOver();
  kill(child, took_over ? SIGINT : SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(took_over);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  ExpectSettingsRestored();
  EXPECT_EQ(Pending(output[0], false), "\x1b[0m\n");
  close(output[0]);
}

TEST(TerminalKeyWaitTest, NoWaitWhenInputIsNoTerminal) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(write(input[1], "x", 1), 1);
  EXPECT_EQ(WaitForTerminalKey(input[0], STDOUT_FILENO, KeyPrompt::kAnyKey),
            -1);
  char key = 0;
  EXPECT_EQ(read(input[0], &key, 1), 1) << "the key was read";
  EXPECT_EQ(key, 'x');
  close(input[0]);
  close(input[1]);
}

}  // namespace
}  // namespace kestovar
