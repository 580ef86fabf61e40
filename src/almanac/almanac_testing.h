// Test helpers for the almanac readers: calendar days of 1995, the
// category letters of a CATEGORIES= line, and a run with in-memory files
// and console.
#ifndef KESTOVAR_ALMANAC_ALMANAC_TESTING_H_
#define KESTOVAR_ALMANAC_ALMANAC_TESTING_H_

#include <string>
#include <string_view>

#include "almanac/run_state.h"
#include "base/dos_files.h"
#include "base/text.h"
#include "calendar/calendar_day.h"
#include "config/settings.h"
#include "console/console.h"
#include "testing/fakes.h"
#include "testing/memory_file_system.h"
#include "testing/memory_terminal.h"

namespace kestovar::testing {

// `month`/`day` of 1995, the year in which December 25 was a Monday.
inline CalendarDay Day(int month, int day) {
  return ComputeCalendarDay(1995, month, day);
}

inline CategoryFlags Categories(std::string_view letters) {
  CategoryFlags flags;
  for (char letter : letters) {
    switch (letter) {
      case 'B':
        flags.births = true;
        break;
      case 'D':
        flags.deaths = true;
        break;
      case 'H':
        flags.holidays = true;
        break;
      case 'I':
        flags.religious = true;
        break;
      case 'R':
        flags.reminders = true;
        break;
      case 'S':
        flags.events = true;
        break;
      case 'U':
        flags.users = true;
        break;
    }
  }
  return flags;
}

// One run's state with C:\BBS\DATA\ as data path, which is the host
// directory BBS/DATA of `fs`.
struct AlmanacRun {
  AlmanacRun() {
    state.settings.dataPath = "C:\\BBS\\DATA\\";
    state.settings.categories = Categories("BDHIRSU");
  }

  void SetDays(const CalendarDay& before, const CalendarDay& today,
               const CalendarDay& after) {
    state.runDates = {before, today, after};
  }

  // Row `row` of the screen without the blanks around the message.
  std::string Row(int row) const {
    return std::string(TrimBlanks(console.grid().Text(row)));
  }

  RunState state;
  MemoryFileSystem fs;
  DosFiles files{fs, state.settings.driveRoots};
  MemoryTerminal terminal{{25, true}};
  FakeClock clock;
  FakeKeyboard keys;
  Console console{terminal, clock, keys};
};

}  // namespace kestovar::testing

#endif  // KESTOVAR_ALMANAC_ALMANAC_TESTING_H_
