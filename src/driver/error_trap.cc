#include "driver/error_trap.h"

#include <new>
#include <stdexcept>
#include <string>

#include "base/failure.h"
#include "base/text.h"

namespace kestovar {
namespace {

// The device messages of numbers 70 to 72, or null for a number without
// one.
const char* DeviceMessage(int number) {
  switch (number) {
    case kPermissionDenied:
      return "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
    case kDiskNotReady:
      return "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER";
    case kDiskMediaError:
      return "FAULTY FLOPPY DISK - PLEASE USE ANOTHER";
    default:
      return nullptr;
  }
}

void ReportDeviceFailure(Console& console, int number) {
  const char* message = DeviceMessage(number);
  // The last message is copied: MessageLine replaces it.
  const std::string text = message ? message : console.LastMessage();
  console.ClearRows(22, 23);
  console.MessageLine(22, text);
  if (message == nullptr) return;
  console.SetColoursDirect(7, 0);
  console.MessageLine(
      23, "Program will terminate in 15 seconds - or strike any key");
  console.TimedWait(15);
}

void ReportGeneralFailure(Console& console, int number) {
  console.MessageLine(21, " ++ TRACEBACK:" + FormatNumber(number));
  console.ClearRows(22, 23);
  console.MessageLine(22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  console.MessageLine(
      23, " Program will terminate in 5 seconds - or strike any key ");
  console.TimedWait(5);
}

}  // namespace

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

void ErrorTrap(Console& console, int number) {
  console.ClearRows(20, 23);
  console.MoveToRow(20);
  console.Tone(660);
  console.Tone(550);
  if (number >= kPermissionDenied) {
    ReportDeviceFailure(console, number);
  } else {
    ReportGeneralFailure(console, number);
  }
}

}  // namespace kestovar
