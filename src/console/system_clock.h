// The host's clock: seconds since local midnight (so TZ applies), read
// from the system clock at full resolution.
#ifndef KESTOVAR_CONSOLE_SYSTEM_CLOCK_H_
#define KESTOVAR_CONSOLE_SYSTEM_CLOCK_H_

#include "console/clock.h"

namespace kestovar {

class SystemClock : public Clock {
 public:
  double SecondsSinceMidnight() override;
  // Sleeps kPauseMilliseconds: a wait then costs next to no processor
  // time and still sees every tenth of a second.
  void Pause() override;

  static constexpr int kPauseMilliseconds = 5;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_SYSTEM_CLOCK_H_
