#include "driver/standard_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace kestovar {
namespace {

// What has reached the reading end `fd` of a pipe so far.
std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

class StandardErrorTest : public ::testing::Test {
 protected:
  StandardErrorTest() {
    if (pipe2(fds_, O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
  }
  ~StandardErrorTest() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  int fds_[2];
};

TEST_F(StandardErrorTest, LinesGoOutAtOnceWithTheProgramsName) {
  StandardError diagnostics(fds_[1], false);
  diagnostics.Line("error 76: cannot create C:\\X (/x): gone");
  EXPECT_EQ(Drain(fds_[0]),
            "kestovar: error 76: cannot create C:\\X (/x): gone\n");
  // A name that holds an escape sequence is shown, not obeyed.
  diagnostics.Line("C:\\A\x1b[2J\tB\x7f");
  EXPECT_EQ(Drain(fds_[0]), "kestovar: C:\\A?[2J?B?\n");
  // So is one that a terminal reads as a C1 control (CSI in UTF-8).
  diagnostics.Line("C:\\\xc2\x9b" "2J\xc3\xa9");
  EXPECT_EQ(Drain(fds_[0]), "kestovar: C:\\?2J\xc3\xa9\n");
}

TEST_F(StandardErrorTest, HeldLinesComeOnRelease) {
  StandardError diagnostics(fds_[1], true);
  diagnostics.Line("one");
  diagnostics.Line("two");
  EXPECT_EQ(Drain(fds_[0]), "");
  EXPECT_EQ(diagnostics.Held(), "kestovar: one\nkestovar: two\n");
  diagnostics.Release();
  EXPECT_EQ(Drain(fds_[0]), "kestovar: one\nkestovar: two\n");
  diagnostics.Line("three");
  EXPECT_EQ(Drain(fds_[0]), "kestovar: three\n");
}

TEST_F(StandardErrorTest, WhatDoesNotFitIsDroppedWholeLinesFirst) {
  StandardError diagnostics(fds_[1], true);
  const std::string long_text(StandardError::kHeldCapacity / 2, 'x');
  diagnostics.Line(long_text);
  diagnostics.Line(long_text);  // does not fit beside the first
  diagnostics.Line("short");
  EXPECT_EQ(diagnostics.Held(),
            "kestovar: " + long_text + "\nkestovar: short\n");
}

}  // namespace
}  // namespace kestovar
