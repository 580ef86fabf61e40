// The almanac record format, defined once: kestovar's readers and
// bulletin, and kestovar-data's importers, check and export take it from
// here.
//
// A record is one line, in fixed columns counted from 1:
//   1     category letter: B, D, H, I, R or S as the category table has
//         them, or Y, a yearly reminder (taken as an R record when columns
//         6-9 are blank, and never otherwise)
//   2-5   date MMDD; in an R record day "00" means the whole month
//   6-9   year (four blanks for none); in an R record the end MMDD of a
//         date range
//   10    day marker: blank, a weekday digit "1" (Sunday) to "7", or "C"
//         for a continuation of the list's last entry
//   11-   text, in code page 437
// The files are the operator's ZENTA.LCL, read on every day, and the
// month's ZENTA.JAN to ZENTA.DEC; the users' birthdays are in ZENTA.BIR
// (user_birthdays.h). Lines are read up to kLongestLine characters, and
// an entry shorter than kShortestEntry characters is not printed.
#ifndef KESTOVAR_ALMANAC_RECORD_FORMAT_H_
#define KESTOVAR_ALMANAC_RECORD_FORMAT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/line_reader.h"
#include "config/category.h"

namespace kestovar {

// The letters of column 1.
inline constexpr char kBirthLetter = InfoOf(Category::kBirths).letter;
inline constexpr char kDeathLetter = InfoOf(Category::kDeaths).letter;
inline constexpr char kHolidayLetter = InfoOf(Category::kHolidays).letter;
inline constexpr char kReligiousLetter = InfoOf(Category::kReligious).letter;
inline constexpr char kEventLetter = InfoOf(Category::kEvents).letter;
inline constexpr char kReminderLetter = InfoOf(Category::kReminders).letter;
inline constexpr char kYearlyReminderLetter = 'Y';

// The category of a record's letter: the category table's, Y the
// reminders; nullopt for any other character, U included.
std::optional<Category> RecordCategory(char letter);

// Columns 6-9 with no year and no end.
inline constexpr std::string_view kBlankField = "    ";
// Column 10 of a continuation record.
inline constexpr char kContinuationMarker = 'C';
// Column 10 blank, a weekday digit 1 to 7 or C.
constexpr bool IsDayMarker(char marker) {
  return marker == ' ' || marker == kContinuationMarker ||
         (marker >= '1' && marker <= '7');
}

// A record's text from this column on (counted from 1).
inline constexpr std::size_t kTextColumn = 11;
// A line shorter than this has no day marker and is never taken.
inline constexpr std::size_t kShortestRecord = kTextColumn - 1;
// Entries shorter than this are not printed.
inline constexpr std::size_t kShortestEntry = 15;
// Characters of a line read; the rest of a longer line is skipped.
inline constexpr std::size_t kLongestLine = LineReader::kMaxLineLength;

// With reminders chosen, a reminder or special event whose line holds
// this is dropped.
inline constexpr std::string_view kDroppedMark = "ZENTA";

// The file names, in the data directory.
inline constexpr std::string_view kAlmanacFileStem = "ZENTA.";
inline constexpr char kLocalFileName[] = "ZENTA.LCL";
inline constexpr char kUserBirthdayFileName[] = "ZENTA.BIR";
// "JAN" to "DEC" for `month` 1 to 12.
std::string MonthAbbreviation(int month);
// "ZENTA.JAN" to "ZENTA.DEC" for `month` 1 to 12.
std::string MonthFileName(int month);
// The month (1 to 12) of a month file's name, exactly as MonthFileName
// gives it; 0 for any other name.
int MonthOfFileName(std::string_view name);

// True when `month`/`day` is a date of some year (February 29 included);
// with `whole_month`, day 0 (an R record's whole month) too.
bool ValidDate(int month, int day, bool whole_month = false);

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_RECORD_FORMAT_H_
