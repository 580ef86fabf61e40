// The local date and time as Windows' clock and time zone give them.
#include "host/local_time.h"

#include <windows.h>

namespace kestovar {

LocalDate LocalDateToday() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

double SecondsSinceLocalMidnight() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond +
         now.wMilliseconds / 1000.0;
}

}  // namespace kestovar
