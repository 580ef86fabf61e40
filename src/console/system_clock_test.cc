#include "console/system_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

namespace kestovar {
namespace {

TEST(SystemClockTest, SecondsSinceLocalMidnight) {
  SystemClock clock;
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  const double expected =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  const double seconds = clock.SecondsSinceMidnight();
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 86400.0);
  // Equal but for the moment between the two readings (and midnight).
  const double apart = seconds - expected;
  EXPECT_TRUE((apart >= 0.0 && apart < 2.0) || apart < -86000.0) << apart;
}

TEST(SystemClockTest, PauseSleepsAFewMilliseconds) {
  SystemClock clock;
  const auto start = std::chrono::steady_clock::now();
  clock.Pause();
  const auto slept = std::chrono::steady_clock::now() - start;
  EXPECT_GE(slept, std::chrono::milliseconds(SystemClock::kPauseMilliseconds));
  EXPECT_LT(slept, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace kestovar
