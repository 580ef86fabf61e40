/*
 * Takes the time of day from SecondsSinceLocalMidnight and paces waits by putting the calling
 * thread to sleep.
 */
#include "console/system_clock.h"

#include <chrono>
#include <thread>

#include "host/local_time.h"

namespace kestovar {

double SystemClock::SecondsSinceMidnight() {
  return SecondsSinceLocalMidnight();
}

void SystemClock::Pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMilliseconds));
}

}  // namespace kestovar
