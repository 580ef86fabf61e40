// Waits for something another process does: checks `done` every 20 ms
// until it holds, for at most 10 seconds. True when it came to hold.
#ifndef KESTOVAR_TESTING_WAIT_FOR_H_
#define KESTOVAR_TESTING_WAIT_FOR_H_

#include <functional>

namespace kestovar {

bool WaitFor(const std::function<bool()>& done);

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_WAIT_FOR_H_
