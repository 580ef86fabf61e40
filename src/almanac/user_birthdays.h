// The board's user birthday file, ZENTA.BIR.
//
// Columns 2-5 of a line hold the user's birthday MMDD; the name runs from
// column 11 to the first comma of the line, which must stand in column 13
// or later.
#ifndef KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_
#define KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_

#include <string_view>

#include "almanac/run_state.h"
#include "base/dos_files.h"
#include "console/console.h"

namespace kestovar {

// When category U is chosen: reports ZENTA.BIR on row 9, fills the three
// user-birthday lists, sets mostUserBirthdays and usersOnly. A missing
// file is reported, not thrown; a file that cannot be read throws Failure.
void ReadUserBirthdays(RunState& state, Console& console,
                       const DosFiles& files);

// Reads the open file `name` into the three lists. Throws Failure.
void ReadUserBirthdayFile(RunState& state, const DosFiles& files,
                          std::string_view name);

// The user name of `line`, or empty when it holds none.
std::string_view ExtractUserName(std::string_view line);

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_USER_BIRTHDAYS_H_
