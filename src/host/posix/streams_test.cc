#include "host/streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace kestovar {
namespace {

void Ignore(int) {}

// A pipe that is not read for a while, with a timer signal without
// SA_RESTART every 2 ms: write() returns short once the pipe is full, then
// fails with EINTR until the reader starts, and every byte must still
// arrive in order.
TEST(WriteAllTest, GoesOnAfterInterruptsAndShortWrites) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  struct sigaction action {
  }, saved{};
  action.sa_handler = Ignore;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &action, &saved), 0);
  itimerval every_2ms{{0, 2000}, {0, 2000}}, stopped{};
  ASSERT_EQ(setitimer(ITIMER_REAL, &every_2ms, nullptr), 0);

  std::string sent(256 * 1024, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = char(i * 7 % 251);
  std::string received;
  // The reader starts with the signal blocked, so that it reaches the
  // writer.
  sigset_t alarm, before;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_BLOCK, &alarm, &before);
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got == 0) break;
      if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    }
  });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  const bool written = WriteAll(fds[1], sent);
  close(fds[1]);
  reader.join();
  setitimer(ITIMER_REAL, &stopped, nullptr);
  sigaction(SIGALRM, &saved, nullptr);
  close(fds[0]);

  EXPECT_TRUE(written);
  EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size();
}

TEST(WriteAllTest, AFailedWriteReturnsFalseWithErrno) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  errno = 0;
  EXPECT_FALSE(WriteAll(fds[0], "x"));  // the reading end
  EXPECT_EQ(errno, EBADF);
  EXPECT_TRUE(WriteAll(fds[1], ""));
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace kestovar
