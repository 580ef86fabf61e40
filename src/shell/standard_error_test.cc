#include "shell/standard_error.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_pipe.h"

namespace kestovar {
namespace {

class StandardErrorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pipe_.ok()); }
  std::string Drain() { return pipe_.Drain(); }
  TestPipe pipe_;
};

TEST_F(StandardErrorTest, LinesGoOutAtOnceWithTheProgramsName) {
  StandardError diagnostics("kestovar", pipe_.write_end, false);
  diagnostics.Line("error 76: cannot create C:\\X (/x): gone");
  EXPECT_EQ(Drain(), "kestovar: error 76: cannot create C:\\X (/x): gone\n");
  // A name that holds an escape sequence is shown, not obeyed.
  diagnostics.Line("C:\\A\x1b[2J\tB\x7f");
  EXPECT_EQ(Drain(), "kestovar: C:\\A?[2J?B?\n");
  // So is one that a terminal reads as a C1 control (CSI in UTF-8).
  diagnostics.Line(
      "C:\\\xc2\x9b"
      "2J\xc3\xa9");
  EXPECT_EQ(Drain(), "kestovar: C:\\?2J\xc3\xa9\n");
}

TEST_F(StandardErrorTest, HeldLinesComeOnRelease) {
  StandardError diagnostics("kestovar", pipe_.write_end, true);
  diagnostics.Line("one");
  diagnostics.Line("two");
  EXPECT_EQ(Drain(), "");
  EXPECT_EQ(diagnostics.Held(), "kestovar: one\nkestovar: two\n");
  diagnostics.Release();
  EXPECT_EQ(Drain(), "kestovar: one\nkestovar: two\n");
  diagnostics.Line("three");
  EXPECT_EQ(Drain(), "kestovar: three\n");
}

TEST_F(StandardErrorTest, WhatDoesNotFitIsDroppedWholeLinesFirst) {
  StandardError diagnostics("kestovar", pipe_.write_end, true);
  const std::string long_text(StandardError::kHeldCapacity / 2, 'x');
  diagnostics.Line(long_text);
  diagnostics.Line(long_text);  // does not fit beside the first
  diagnostics.Line("short");
  EXPECT_EQ(diagnostics.Held(),
            "kestovar: " + long_text + "\nkestovar: short\n");
}

}  // namespace
}  // namespace kestovar
