#include "almanac/user_birthdays.h"

#include <memory>
#include <string>

#include "base/line_reader.h"
#include "base/text.h"

namespace kestovar {

bool ReadUserBirthdays(const Settings& settings, const RunDates& dates,
                       const DosFiles& files, ReadProgress& progress,
                       UserBirthdays& birthdays) {
  if (!settings.categories.Has(Category::kUsers)) return false;
  const std::string name = settings.data_path + kUserBirthdayFileName;
  if (!files.FileExists(name)) {
    progress.Report(ReadStep::kUserBirthdays, name + " not found.");
    return false;
  }
  progress.Report(ReadStep::kUserBirthdays,
                  std::string("Reading entries from ") + kUserBirthdayFileName);
  ReadUserBirthdayFile(name, dates, files, birthdays);
  return !settings.categories.AnyAlmanac();
}

void ReadUserBirthdayFile(const std::string& name, const RunDates& dates,
                          const DosFiles& files, UserBirthdays& birthdays) {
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
      list = &birthdays.yesterday;
    } else if (key == dates.run_day.date_key) {
      list = &birthdays.today;
    } else if (key == dates.day_after.date_key) {
      list = &birthdays.tomorrow;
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
