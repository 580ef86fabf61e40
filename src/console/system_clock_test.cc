/*
 * Checks the range of a clock reading and the length of one pause against the host's real time.
 */
#include "console/system_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestovar {
namespace {

TEST(SystemClockTest, SecondsSinceLocalMidnight) {
  SystemClock clock;
  const double seconds = clock.SecondsSinceMidnight();
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 86400.0);
}

TEST(SystemClockTest, PauseSleepsAFewMilliseconds) {
  SystemClock clock;
  const auto start = std::chrono::steady_clock::now();
  clock.Pause();
  const auto slept = std::chrono::steady_clock::now() - start;
  // sleep_for may oversleep but not return early, so the lower bound is exact and the upper one
  // leaves room for scheduling.
  EXPECT_GE(slept, std::chrono::milliseconds(SystemClock::kPauseMilliseconds));
  EXPECT_LT(slept, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace kestovar
