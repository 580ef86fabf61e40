#include "calendar/calendar_day.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.h"

namespace kestovar {
namespace {

constexpr std::array<const char*, 7> kDayNames = {
    "Sunday",   "Monday", "Tuesday", "Wednesday",
    "Thursday", "Friday", "Saturday"};

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30,
                                               31, 31, 30, 31, 30, 31};

// The month offsets of the weekday rule, for m = 3 (March) to 14 (February
// counted as the 14th month of the year before): floor((m - 2) * 2.59).
constexpr std::array<int, 12> kMonthOffsets = {2,  5,  7,  10, 12, 15,
                                               18, 20, 23, 25, 28, 31};

// Division rounding towards minus infinity, so the rules below hold for
// any year the host clock can report.
constexpr int FloorDiv(int a, int b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

// Gregorian: for every year from 1901 to 2099 this is "divisible by 4".
constexpr bool IsLeapYear(int year) {
  return FloorMod(year, 4) == 0 &&
         (FloorMod(year, 100) != 0 || FloorMod(year, 400) == 0);
}

constexpr int MonthLength(int year, int month) {
  return month == 2 && IsLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

// 1 = Sunday ... 7 = Saturday. For years 1900 to 2099 the century terms
// add up to 15 and this is the plain rule floor(y * 1.25) + offset; with
// them it stays the Gregorian weekday outside that range too.
constexpr int Weekday(int year, int month, int day) {
  int y = month <= 2 ? year - 1 : year;
  int m = month <= 2 ? month + 12 : month;
  int x = y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400) + 15 +
          kMonthOffsets[m - 3];
  return FloorMod(day + x - 1, 7) + 1;
}

std::string TwoDigits(int value) {
  return std::string{static_cast<char>('0' + value / 10),
                     static_cast<char>('0' + value % 10)};
}

}  // namespace

CalendarDay ComputeCalendarDay(int year, int month, int day) {
  // The callers pass day 0 to 32, which needs one step of carry at most;
  // the loop keeps any other day inside the calendar as well.
  while (day < 1) {
    if (--month < 1) {
      month = 12;
      --year;
    }
    day += MonthLength(year, month);
  }
  while (day > MonthLength(year, month)) {
    day -= MonthLength(year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }

  CalendarDay result;
  result.year = year;
  result.month = month;
  result.day = day;
  result.weekday = Weekday(year, month, day);
  result.weekdayDigit = static_cast<char>('0' + result.weekday);
  result.dayName = kDayNames[result.weekday - 1];
  result.monthName = kMonthNames[month - 1];
  result.longDate = result.dayName + ", " + result.monthName + " " +
                    std::to_string(day) + ", " + std::to_string(year);
  result.dateKey = TwoDigits(month) + TwoDigits(day);
  result.dateNumber = month * 100 + day;
  return result;
}

RunDates ResolveRunDates(const LocalDate& today, std::string_view commandLine) {
  int month = today.month;
  int day = today.day;

  std::string text = ToUpperAscii(TrimLeadingBlanks(commandLine));
  if (!text.empty()) {
    std::string_view view = text;
    int32_t monthCandidate = 0;
    int32_t dayCandidate = 0;
    if (std::size_t slash = view.find('/'); slash != std::string_view::npos) {
      monthCandidate = ReadNumber(view.substr(0, slash));
      dayCandidate = ReadNumber(view.substr(slash + 1));
    }
    if (monthCandidate == 0) {
      monthCandidate = ReadNumber(view.substr(0, 2));
      dayCandidate =
          ReadNumber(view.substr(std::min<std::size_t>(2, view.size())));
    }
    // ReadNumber keeps values beyond 16 bits apart, so a number too large
    // for the program's integers is out of range here rather than wrapped.
    if (monthCandidate >= 1 && monthCandidate <= 12) month = monthCandidate;
    if (dayCandidate >= 1 && dayCandidate <= 31) day = dayCandidate;
  }

  RunDates dates;
  dates.dayBefore = ComputeCalendarDay(today.year, month, day - 1);
  dates.runDay = ComputeCalendarDay(today.year, month, day);
  dates.dayAfter = ComputeCalendarDay(today.year, month, day + 1);
  return dates;
}

}  // namespace kestovar
