#include "almanac/user_birthdays.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/line_reader.h"
#include "base/text.h"

namespace kestovar {

void ReadUserBirthdays(RunState& state, Console& console,
                       const DosFiles& files) {
  if (!state.settings.categories.users) return;

  state.currentFileName = state.settings.dataPath + "ZENTA.BIR";
  if (!files.FileExists(state.currentFileName)) {
    console.MessageLine(9, state.currentFileName + " not found.");
    return;
  }
  console.MessageLine(9, "Reading entries from ZENTA.BIR");
  ReadUserBirthdayFile(state, files, state.currentFileName);

  state.mostUserBirthdays = std::max({state.userBirthdaysYesterday.count(),
                                      state.userBirthdaysToday.count(),
                                      state.userBirthdaysTomorrow.count()});
  if (!state.settings.categories.AnyAlmanac()) state.usersOnly = true;
}

void ReadUserBirthdayFile(RunState& state, const DosFiles& files,
                          std::string_view name) {
  const RunDates& dates = state.run_dates;
  std::unique_ptr<InputFile> file = files.OpenForReading(name);
  LineReader reader(*file);
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    // A line shorter than five characters has no complete key; its cut
    // columns must not match anything.
    std::string_view key = Columns(line, 2, 4);
    if (key.size() != 4) continue;

    SectionList* list = nullptr;
    if (key == dates.day_before.date_key) {
      list = &state.userBirthdaysYesterday;
    } else if (key == dates.run_day.date_key) {
      list = &state.userBirthdaysToday;
    } else if (key == dates.day_after.date_key) {
      list = &state.userBirthdaysTomorrow;
    } else {
      continue;
    }
    std::string_view user = ExtractUserName(line);
    if (!user.empty()) list->AddLine(user);
  }
}

std::string_view ExtractUserName(std::string_view line) {
  // The name runs from column 11 up to the first comma of the line; a
  // comma before column 13 would leave a name shorter than two characters
  // (or none), and such a line names nobody.
  constexpr std::size_t kNameStart = 10;  // column 11, counted from 0
  std::size_t comma = line.find(',');
  if (comma == std::string_view::npos || comma < kNameStart + 2) return {};
  return line.substr(kNameStart, comma - kNameStart);
}

}  // namespace kestovar
