/*
 * Polls a condition on the steady clock, testing it before the deadline, so one that already holds
 * returns without a sleep.
 */
#include "testing/wait_for.h"

#include <chrono>
#include <thread>

namespace kestovar {

bool WaitFor(const std::function<bool()>& done) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace kestovar
