// A clock and a keyboard for tests: exact and instant.
#ifndef KESTOVAR_TESTING_FAKES_H_
#define KESTOVAR_TESTING_FAKES_H_

#include "console/clock.h"
#include "console/keyboard.h"

namespace kestovar {

// Advances by `step` seconds at every reading.
class FakeClock : public Clock {
 public:
  explicit FakeClock(double start = 36000.0, double step = 0.05)
      : now_(start), step_(step) {}
  double SecondsSinceMidnight() override {
    ++readings_;
    double now = now_;
    now_ += step_;
    return now;
  }
  void Pause() override {}
  double now() const { return now_; }
  int readings() const { return readings_; }

 private:
  double now_;
  double step_;
  int readings_ = 0;
};

// Holds a number of waiting key presses.
class FakeKeyboard : public Keyboard {
 public:
  explicit FakeKeyboard(int keys = 0) : keys_(keys) {}
  bool KeyWaiting() override {
    ++checks_;
    return keys_ > 0;
  }
  void ReadKey() override {
    if (keys_ > 0) --keys_;
  }
  void Press(int keys = 1) { keys_ += keys; }
  int keys() const { return keys_; }
  int checks() const { return checks_; }

 private:
  int keys_;
  int checks_ = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_FAKES_H_
