// The calendar of a run: the run date, the day before and the day after.
// Pure computation; nothing here reads a clock or a file.
#ifndef KESTOVAR_CALENDAR_CALENDAR_DAY_H_
#define KESTOVAR_CALENDAR_CALENDAR_DAY_H_

#include <string>
#include <string_view>

namespace kestovar {

struct CalendarDay {
  char weekday_digit = 0;  // '1' (Sunday) to '7' (Saturday)
  std::string month_name;  // "January" ...
  std::string long_date;   // "Monday, December 25, 1995"
  std::string date_key;    // "MMDD", zero-padded
  int date_number = 0;     // month * 100 + day
};

// The Gregorian day `day` of `month` (1 to 12) in `year`. Day 0 is the day
// before the first of the month, and a day past the month's end carries
// into the next month (across the year's end too).
CalendarDay ComputeCalendarDay(int year, int month, int day);

struct RunDates {
  CalendarDay day_before;
  CalendarDay run_day;
  CalendarDay day_after;
};

struct LocalDate {
  int year;
  int month;
  int day;
};

// The three days for a run on `today`, or on the month and day read from
// `command_line` (the arguments joined with single blanks), e.g. "7/4" or
// "0704". Out-of-range parts are ignored; the year is always today's.
// The command-line text has its leading blanks removed; with a "/" the
// month is read before the first "/" and the day after it, otherwise (or
// when that gave no month) the month from the first two characters and the
// day from the rest. A month from 1 to 12 and a day from 1 to 31 each
// replace today's, tested apart; a number too large for 16 bits is out of
// range. A day past its month's end carries: 2/30 in a common year is
// March 2 in every field (key, weekday, month name, long date).
RunDates ResolveRunDates(const LocalDate& today, std::string_view command_line);

}  // namespace kestovar

#endif  // KESTOVAR_CALENDAR_CALENDAR_DAY_H_
