/*
 * Finds the number by the exception's dynamic type: a Failure brings its own, three standard types
 * map to fixed ones, and kIllegalFunctionCall takes the rest.
 */
#include "driver/error_trap.h"

#include <new>
#include <stdexcept>

#include "base/failure.h"

namespace kestovar {

int ErrorNumberOf(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const Failure*>(&error)) {
    return failure->number();
  }
  if (dynamic_cast<const std::bad_alloc*>(&error)) return kOutOfMemory;
  if (dynamic_cast<const std::out_of_range*>(&error)) {
    return kSubscriptOutOfRange;
  }
  if (dynamic_cast<const std::length_error*>(&error)) {
    return kOutOfStringSpace;
  }
  return kIllegalFunctionCall;
}

}  // namespace kestovar
