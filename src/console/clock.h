// The clock the console waits by: an interface, so that tests run a whole
// run's waits in an instant.
#ifndef KESTOVAR_CONSOLE_CLOCK_H_
#define KESTOVAR_CONSOLE_CLOCK_H_

namespace kestovar {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight.
  virtual double SecondsSinceMidnight() = 0;
  // Gives up the processor between two readings (a few milliseconds).
  virtual void Pause() = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_CLOCK_H_
