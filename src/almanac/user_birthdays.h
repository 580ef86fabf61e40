// The board's user birthday file, ZENTA.BIR, in the data directory.
//
// One line per user. Columns 2-5 hold the user's birthday MMDD
// (zero-padded); the name runs from column 11 up to the first comma of
// the line, which must stand in column 13 or later, so a name has at
// least two characters. Everything else on the line is not read.
#ifndef KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_
#define KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_

#include <string>
#include <string_view>

#include "almanac/almanac_lists.h"
#include "almanac/read_progress.h"
#include "almanac/record_format.h"
#include "base/dos_files.h"
#include "calendar/calendar_day.h"
#include "config/settings.h"

namespace kestovar {

// The user birthday step. Does nothing unless category U is chosen; then
// reports data_path + ZENTA.BIR missing (also as NeededFileMissing), or
// reports it and reads its names
// into `birthdays`. Returns true when the bulletin is to carry the users'
// birthdays alone: the file was read and no almanac category is chosen.
// A file that cannot be opened or read (a directory, say) throws Failure;
// names stored before the failure stay in `birthdays`.
bool ReadUserBirthdays(const Settings& settings, const RunDates& dates,
                       const DosFiles& files, ReadProgress& progress,
                       UserBirthdays& birthdays);

// Reads file `name` to its end: each line whose columns 2-5 equal
// yesterday's, today's or tomorrow's date_key (tested in that order, so a
// line goes into one list at most) adds its name, when it has one, to that
// day's list. Throws Failure; the file is closed however this returns.
void ReadUserBirthdayFile(const std::string& name, const RunDates& dates,
                          const DosFiles& files, UserBirthdays& birthdays);

// The user name of `line` (a view into it): columns 11 up to the first
// comma, blanks kept; empty when the line has no comma or its first comma
// stands before column 13.
std::string_view ExtractUserName(std::string_view line);

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_
