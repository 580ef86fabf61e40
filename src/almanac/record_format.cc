/*
 * Answers the record format's questions about letters, month file names and dates. File names are
 * built from the calendar's month names and recognised by building them again, so both directions
 * follow one rule.
 */
#include "almanac/record_format.h"

#include <chrono>

#include "base/text.h"
#include "calendar/calendar_names.h"

namespace kestovar {

std::optional<Category> RecordCategory(char letter) {
  if (letter == kYearlyReminderLetter) return Category::kReminders;
  std::optional<Category> category = CategoryOfLetter(letter);
  // U has a row in the category table, but users' birthdays are not almanac records, so it is
  // turned away here.
  if (category == Category::kUsers) return std::nullopt;
  return category;
}

std::string MonthAbbreviation(int month) {
  return ToUpperAscii(MonthName(month).substr(0, 3));
}

std::string MonthFileName(int month) {
  return std::string(kAlmanacFileStem) + MonthAbbreviation(month);
}

int MonthOfFileName(std::string_view name) {
  for (int month = 1; month <= 12; ++month) {
    if (name == MonthFileName(month)) return month;
  }
  return 0;
}

bool ValidDate(int month, int day, bool whole_month) {
  if (month < 1 || month > 12) return false;
  if (day == 0) return whole_month;
  // A negative day must be refused before the cast to unsigned, which would turn -1 into a huge
  // number.
  if (day < 0) return false;
  // Counted in a leap year, so that February 29 is a date.
  return std::chrono::year_month_day(
             std::chrono::year(2000),
             std::chrono::month(static_cast<unsigned>(month)),
             std::chrono::day(static_cast<unsigned>(day)))
      .ok();
}

}  // namespace kestovar
