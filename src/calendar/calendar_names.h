// The names of the months and of the weekdays: the one table of each,
// from which the bulletin's dates, the almanac's file names (ZENTA.JAN is
// the month's first three letters in capitals) and the data tools' month
// and weekday words are made.
#ifndef KESTOVAR_CALENDAR_CALENDAR_NAMES_H_
#define KESTOVAR_CALENDAR_CALENDAR_NAMES_H_

#include <array>
#include <string_view>

namespace kestovar {

inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The name of `month` (1 to 12).
constexpr std::string_view MonthName(int month) {
  return kMonthNames[month - 1];
}

inline constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday",   "Monday", "Tuesday", "Wednesday",
    "Thursday", "Friday", "Saturday"};

// The name of `weekday` (1, Sunday, to 7, as in a record's day marker).
constexpr std::string_view WeekdayName(int weekday) {
  return kWeekdayNames[weekday - 1];
}

}  // namespace kestovar

#endif  // KESTOVAR_CALENDAR_CALENDAR_NAMES_H_
