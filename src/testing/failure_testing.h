// Test helper: the error number a failing operation throws.
#ifndef KESTOVAR_TESTING_FAILURE_TESTING_H_
#define KESTOVAR_TESTING_FAILURE_TESTING_H_

#include "base/failure.h"

namespace kestovar {

// Runs `action` and returns the number of the Failure it throws, or 0 when
// it throws none.
template <typename Action>
int FailureNumberOf(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_FAILURE_TESTING_H_
