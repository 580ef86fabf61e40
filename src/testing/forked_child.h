// A function of the test run in a child process, for code that ends the
// process (a signal handler) or changes what belongs to it (its signal
// handlers), and the signals a test sends.
#ifndef KESTOVAR_TESTING_FORKED_CHILD_H_
#define KESTOVAR_TESTING_FORKED_CHILD_H_

#include <functional>

namespace kestovar {

enum class TestSignal { kInterrupt, kTerminate };

// The exit status of a process that `signal` ended: 128 plus its number.
int StatusEndedBy(TestSignal signal);

// Sends `signal` to this process.
void RaiseSignal(TestSignal signal);

class ForkedChild {
 public:
  // Runs `body` in a child process, which ends with status 3 when `body`
  // returns.
  explicit ForkedChild(const std::function<void()>& body);
  ~ForkedChild();  // kills the child when it was not waited for
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  bool ok() const { return child_ > 0; }
  void Send(TestSignal signal);
  // Waits for the child to end: its exit status, or 128 plus the signal
  // that ended it; -1 when there is no child.
  int Wait();

 private:
  int child_ = -1;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_FORKED_CHILD_H_
