// The board's user birthday file, ZENTA.BIR, in the data directory.
//
// One line per user. Columns 2-5 hold the user's birthday MMDD
// (zero-padded); the name runs from column 11 up to the first comma of
// the line, which must stand in column 13 or later, so a name has at
// least two characters. Everything else on the line is not read.
#ifndef KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_
#define KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_

#include <string_view>

#include "almanac/run_state.h"
#include "base/dos_files.h"
#include "console/console.h"

namespace kestovar {

// The user birthday step. Does nothing unless category U is chosen.
// Otherwise sets state.currentFileName to the data path + "ZENTA.BIR" and,
// when no such file exists, shows "<name> not found." on row 9 and leaves
// everything else as it was. When it exists, shows "Reading entries from
// ZENTA.BIR" on row 9, reads it (ReadUserBirthdayFile), sets
// mostUserBirthdays to the largest of the three counts and, when none of
// B, D, H, I, R and S is chosen, sets usersOnly. A file that cannot be
// opened or read (a directory, say) throws Failure; names stored before
// the failure stay in the lists.
void ReadUserBirthdays(RunState& state, Console& console,
                       const DosFiles& files);

// Opens file `name` and reads it to its end: each line whose columns 2-5
// equal yesterday's, today's or tomorrow's date_key (tested in that order,
// so a line goes into one list at most) adds its name, when it has one,
// to userBirthdaysYesterday, userBirthdaysToday or userBirthdaysTomorrow.
// Throws Failure; the file is closed however this returns.
void ReadUserBirthdayFile(RunState& state, const DosFiles& files,
                          std::string_view name);

// The user name of `line` (a view into it): columns 11 up to the first
// comma, blanks kept; empty when the line has no comma or its first comma
// stands before column 13.
std::string_view ExtractUserName(std::string_view line);

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_
