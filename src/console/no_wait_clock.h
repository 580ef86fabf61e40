// The clock when nobody can read the screen or press a key (neither
// standard input nor standard output is a terminal): every reading is a
// tenth of a second after the last and Pause does not sleep, so every
// wait ends at once, still looking at the keyboard at each of its steps.
#ifndef KESTOVAR_CONSOLE_NO_WAIT_CLOCK_H_
#define KESTOVAR_CONSOLE_NO_WAIT_CLOCK_H_

#include "console/clock.h"

namespace kestovar {

class NoWaitClock : public Clock {
 public:
  double SecondsSinceMidnight() override { return ++tenths_ / 10.0; }
  void Pause() override {}

 private:
  long tenths_ = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_NO_WAIT_CLOCK_H_
