#include "almanac/almanac_files.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "base/failure.h"
#include "base/line_reader.h"
#include "base/text.h"

namespace kestovar {
namespace {

// Columns 2-5 of `line` are exactly today's key.
bool IsExactDate(std::string_view line, const CalendarDay& today) {
  std::string_view key = Columns(line, 2, 4);
  return key.size() == 4 && key == today.date_key;
}

// The date test of a reminder (column 1 "R"): the whole month (day "00"),
// a range MMDD to MMDD in columns 2-5 and 6-9 that holds today, or else
// the exact date.
bool PassesReminderDate(std::string_view line, const CalendarDay& today) {
  std::string_view this_month = std::string_view(today.date_key).substr(0, 2);
  if (Columns(line, 4, 2) == "00" && Columns(line, 2, 2) == this_month) {
    return true;
  }
  // Each field is read as a number the way numbers are read everywhere in
  // the program (ReadNumber): leading blanks skipped, an optional sign,
  // digits and a fraction rounded to a whole number, up to the first
  // character that cannot continue the number. So " 915" is 915, "12 5"
  // is 12, "-100" is -100 and a field without digits is 0. Four columns
  // never leave the 16-bit range.
  int32_t start = ReadNumber(Columns(line, 2, 4));
  int32_t end = ReadNumber(Columns(line, 6, 4));
  if (end > 1231 || end == 0) return IsExactDate(line, today);
  if (start > today.date_number) return false;
  if (end >= today.date_number) return true;
  return IsExactDate(line, today);
}

bool PassesDateTest(std::string_view line, const CalendarDay& today) {
  if (ColumnAt(line, 1) == 'R') return PassesReminderDate(line, today);
  return IsExactDate(line, today);
}

// The list a selected line belongs to, or nullptr when it is dropped.
// `turned_into_reminder` is set when a Y record goes to the reminders.
SectionList* ListFor(std::string_view line, RunState& state,
                     bool& turned_into_reminder) {
  const CategoryFlags& wanted = state.settings.categories;
  char letter = ColumnAt(line, 1);
  turned_into_reminder = false;
  if (wanted.births && letter == 'B') return &state.birthdayList;
  if (wanted.deaths && letter == 'D') return &state.deathList;
  if (wanted.holidays && letter == 'H') return &state.holidayList;
  if (wanted.religious && letter == 'I') return &state.religiousEventList;
  if (wanted.reminders) {
    // From here on a line holding "ZENTA" anywhere is dropped, reminder
    // or not; the letters tested above are not affected.
    if (line.find("ZENTA") != std::string_view::npos) return nullptr;
    if (letter == 'Y' && Columns(line, 6, 4) == "    ") {
      turned_into_reminder = true;
      return &state.reminderList;
    }
    if (letter == 'R') return &state.reminderList;
  }
  if (wanted.events && letter == 'S') return &state.specialEventList;
  return nullptr;
}

}  // namespace

void ReadAlmanacFiles(RunState& state, Console& console,
                      const DosFiles& files) {
  const std::string& dataPath = state.settings.dataPath;

  // The local file is the operator's own and optional: whatever goes
  // wrong with it ends that file quietly, keeping what was stored, and
  // the month's file is read all the same. The file is closed when the
  // reader's scope is left.
  try {
    state.currentFileName = dataPath + "ZENTA.LCL";
    if (!files.FileExists(state.currentFileName)) {
      console.MessageLine(11, state.currentFileName + " not found.");
    } else {
      console.MessageLine(11, "Reading entries from " + state.currentFileName);
      ReadAlmanacFile(state, files, state.currentFileName);
    }
  } catch (const Failure&) {
  } catch (const std::bad_alloc&) {
  }

  std::string_view month = state.run_dates.run_day.month_name;
  state.currentFileName =
      dataPath + "ZENTA." + ToUpperAscii(month.substr(0, 3));
  if (!files.FileExists(state.currentFileName)) {
    console.MessageLine(13, state.currentFileName +
                                " not found.  Check pathname and filename.");
    return;
  }
  console.MessageLine(13, "Reading entries from " + state.currentFileName);
  ReadAlmanacFile(state, files, state.currentFileName);
}

void ReadAlmanacFile(RunState& state, const DosFiles& files,
                     std::string_view name) {
  const CalendarDay& today = state.run_dates.run_day;
  std::unique_ptr<InputFile> file = files.OpenForReading(name);
  LineReader reader(*file);
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    RecordKind kind = SelectRecord(line, today);
    if (kind != RecordKind::kRejected) RouteRecord(line, kind, state);
  }
}

RecordKind SelectRecord(std::string_view line, const CalendarDay& today) {
  if (!PassesDateTest(line, today)) return RecordKind::kRejected;
  if (line.size() < 10) return RecordKind::kRejected;
  char marker = line[9];
  if (marker == ' ' || marker == today.weekday_digit) {
    return RecordKind::kNewEntry;
  }
  if (marker == 'C') return RecordKind::kContinuation;
  return RecordKind::kRejected;
}

void RouteRecord(std::string_view line, RecordKind kind, RunState& state) {
  if (kind == RecordKind::kRejected) return;
  bool turned_into_reminder = false;
  SectionList* list = ListFor(line, state, turned_into_reminder);
  if (list == nullptr) return;
  if (kind == RecordKind::kContinuation) {
    list->ExtendLast(Columns(line, 11, std::string_view::npos));
    return;
  }
  // Stored as read, with the two changes every reader of the lists relies
  // on: a blank day marker, and "R" for a Y record taken as a reminder.
  std::string& entry = list->AddLine(line);
  if (entry.size() >= 10) entry[9] = ' ';
  if (turned_into_reminder) entry[0] = 'R';
}

}  // namespace kestovar
