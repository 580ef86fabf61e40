#include "data/check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>

#include "almanac/almanac_files.h"
#include "almanac/record_format.h"
#include "almanac/user_birthdays.h"
#include "base/dos_files.h"
#include "base/line_reader.h"
#include "base/text.h"
#include "calendar/calendar_day.h"
#include "calendar/calendar_names.h"
#include "codepage/code_page.h"
#include "data/charset.h"
#include "data/whole_file.h"

namespace kestovar::data {
namespace {

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string Key(int month, int day) {
  char key[16];
  std::snprintf(key, sizeof key, "%02d/%02d", month, day);
  return key;
}

// 32767 as "32,767".
std::string WithThousands(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) {
    digits.insert(at - 3, ",");
  }
  return digits;
}

// The run day `month`/`day` as the reader sees it, on weekday `weekday`
// (1, Sunday, to 7), whichever the year.
CalendarDay RunDay(int month, int day, int weekday) {
  // A leap year, so that February 29 is a day too.
  CalendarDay run_day = ComputeCalendarDay(2000, month, day);
  run_day.weekday_digit = static_cast<char>('0' + weekday);
  return run_day;
}

// The days of `month` (1 to 12), February 29 included, each on a Sunday.
const std::vector<CalendarDay>& DaysOf(int month) {
  static const std::array<std::vector<CalendarDay>, 12> kDays = [] {
    std::array<std::vector<CalendarDay>, 12> days;
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; ValidDate(m, d); ++d)
        days[m - 1].push_back(RunDay(m, d, 1));
    }
    return days;
  }();
  return kDays[month - 1];
}

// True when the reader's date test passes `line` on a day the file is read
// on: a day of `month`, or of any month for ZENTA.LCL (0).
bool TakenOnSomeDay(std::string_view line, int month) {
  for (int m = month == 0 ? 1 : month; m <= (month == 0 ? 12 : month); ++m) {
    for (const CalendarDay& day : DaysOf(m)) {
      if (PassesDateTest(line, day)) return true;
    }
  }
  return false;
}

// The categories kestovar reads the almanac for, by the scope.
CategorySet ChosenBy(const CheckScope& scope) {
  if (scope.categories) return *scope.categories;
  CategorySet chosen;
  for (int c = 0; c < kAlmanacCategoryCount; ++c) {
    if (kCategories[c].category == Category::kReminders && !scope.reminders) {
      continue;
    }
    chosen.Add(kCategories[c].category);
  }
  return chosen;
}

// The lines as kestovar reads them, and which of them it cuts.
struct ReadLine {
  std::string text;
  bool cut;
};

std::vector<ReadLine> LinesOf(std::string_view bytes) {
  std::vector<ReadLine> lines;
  for (std::string& line : LinesOfText(bytes, std::string::npos)) {
    bool cut = line.size() > kLongestLine;
    if (cut) line.resize(kLongestLine);
    lines.push_back({std::move(line), cut});
  }
  return lines;
}

// Calls `each(line, cut)` for every line of file `path`, read as kestovar
// reads it (a line past kLongestLine cut there), one at a time.
template <typename Each>
void ForEachLine(FileSystem& fs, const std::string& path, Each each) {
  std::unique_ptr<InputFile> file = fs.OpenForReading(path);
  LineReader reader(*file);
  reader.SetLongestLine(kLongestLine + 1);
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    const bool cut = line.size() > kLongestLine;
    each(cut ? line.substr(0, kLongestLine) : line, cut);
  }
}

// Where a list passes what it can show on some day of `month`: fed the
// lines of ZENTA.LCL and then of the month's file in order, it selects and
// routes each for every day and weekday, as the reader does, and reports
// the first entry past a list's slots, from which on entries are lost,
// once for each list and day, in the order of the files, their lines and
// the days. Holds counts only, whatever the size of the files.
class OverflowCounter {
 public:
  OverflowCounter(int month, const CheckScope& scope)
      : month_(month), chosen_(ChosenBy(scope)), days_(DaysOf(month)) {}

  void Count(std::string_view line, const std::string& file, int number,
             const FindingSink& report) {
    const std::optional<Category> category = RouteOf(line, chosen_);
    if (!category) return;
    const int section = IndexOf(*category);
    const CategoryInfo& info = kCategories[section];
    for (std::size_t d = 0; d < days_.size(); ++d) {
      if (!PassesDateTest(line, days_[d])) continue;
      CalendarDay run_day = days_[d];
      for (int weekday = 1; weekday <= 7; ++weekday) {
        run_day.weekday_digit = static_cast<char>('0' + weekday);
        if (SelectRecord(line, run_day) != RecordKind::kNewEntry) continue;
        // Slots 0 to the capacity are written; past that, entries are
        // lost.
        if (++counts_[d][weekday - 1][section] != info.capacity + 2) continue;
        if (reported_[d][section]) continue;
        reported_[d][section] = true;
        const int day = days_[d].date_number % 100;
        report({file, number,
                "the " + std::string(info.report_word) + "s pass " +
                    std::to_string(info.capacity) + " entries on " +
                    Key(month_, day) +
                    ": from here on, entries before the last are lost"});
      }
    }
  }

 private:
  int month_;
  CategorySet chosen_;
  const std::vector<CalendarDay>& days_;
  std::array<std::array<std::array<int, kAlmanacCategoryCount>, 7>, 31>
      counts_{};
  std::array<std::array<bool, kAlmanacCategoryCount>, 31> reported_{};
};

void CheckAlmanacLine(const std::string& line, const std::string& file,
                      int number, int month, const CheckScope& scope,
                      std::vector<Finding>& findings) {
  auto report = [&](const std::string& message) {
    findings.push_back({file, number, message});
  };
  char kind = line[0];
  bool letter = (kind >= 'A' && kind <= 'Z') || (kind >= 'a' && kind <= 'z');
  if (!letter && !(kind >= '0' && kind <= '9')) return;  // not a record
  if (kind >= 'a' && RecordCategory(ToUpperAscii(line.substr(0, 1))[0])) {
    report("lower-case category letter '" + std::string(1, kind) +
           "': kestovar takes only capitals");
    return;
  }
  if (!RecordCategory(kind)) {
    report("unknown category letter '" + std::string(1, kind) + "'");
    return;
  }
  if (LooksLikeUtf8(line)) {
    report("UTF-8 text in a code page " + std::to_string(scope.code_page) +
           " file");
  } else {
    const CodePage& page = CodePageFor(scope.code_page);
    for (char c : line) {
      const unsigned char b = static_cast<unsigned char>(c);
      if (b >= 0x80 && page.Glyph(b) == "\xEF\xBF\xBD") {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", b);
        report(std::string("byte ") + hex + ", which code page " +
               std::to_string(scope.code_page) + " does not define");
        break;
      }
    }
  }
  if (line.size() < kShortestRecord) {
    report("too short to be taken: " + std::to_string(line.size()) +
           " characters, a record has at least " +
           std::to_string(kShortestRecord));
    return;
  }
  std::string_view key = Columns(line, 2, 4);
  int key_month = ReadNumber(key.substr(0, 2));
  int key_day = ReadNumber(key.substr(2, 2));
  bool key_valid =
      AllDigits(key) && ValidDate(key_month, key_day, kind == kReminderLetter);
  // A key that is not a date of the file is a fault only where the
  // reader never takes the line for it (a reminder's range may still
  // hold the file's days).
  bool taken = TakenOnSomeDay(line, month);
  if (!key_valid) {
    if (taken) return;
    if (key.find(' ') != std::string_view::npos) {
      report("the date key " + Quote(key) + " holds a blank and never matches");
    } else if (!AllDigits(key)) {
      report("the date key " + Quote(key) + " is not MMDD");
    } else {
      report("the date key " + Quote(key) + " is out of range");
    }
    return;
  }
  bool whole_month = kind == kReminderLetter && key_day == 0;
  char marker = line[kShortestRecord - 1];
  if (!IsDayMarker(marker)) {
    report("column 10 is " + Quote(std::string(1, marker)) +
           ": it must be blank, a weekday digit 1 to 7 or C");
  }
  std::string_view field = Columns(line, 6, 4);
  int start = key_month * 100 + key_day;
  int end = ReadNumber(field);
  if (kind == kReminderLetter && !whole_month && end > 0 && end <= 1231 &&
      end < start) {
    report("the range ends (" + std::string(field) + ") before it starts (" +
           std::string(key) + "): it is taken on its start date only");
  }
  if (!taken) {
    report("a date of " + std::string(MonthName(key_month)) + " in the file " +
           "for " + std::string(MonthName(month)) +
           ": kestovar never takes it");
  }
  // What the reader's routing drops, with the line's own category chosen.
  CategorySet chosen = ChosenBy(scope);
  chosen.Add(*RecordCategory(kind));
  const bool routed = RouteOf(line, chosen).has_value();
  if (kind == kYearlyReminderLetter && !routed && field != kBlankField) {
    report("a Y record with a year (" + std::string(field) +
           ") is never taken");
  }
  if (!routed && line.find(kDroppedMark) != std::string::npos) {
    if (kind == kEventLetter) {
      report(
          "the text holds \"ZENTA\": kestovar drops it when reminders are "
          "chosen");
    } else {
      report("the text holds \"ZENTA\": kestovar drops it from the reminders");
    }
  }
  if (marker != kContinuationMarker && line.size() < kShortestEntry) {
    report("the entry is shorter than " + std::to_string(kShortestEntry) +
           " characters: kestovar does not print it");
  }
}

// The findings of line `number` of almanac file `file`, as read.
void CheckReadLine(const std::string& text, bool cut, const std::string& file,
                   int number, int month, const CheckScope& scope,
                   std::vector<Finding>& findings) {
  if (cut) {
    findings.push_back({file, number,
                        "longer than " + WithThousands(kLongestLine) +
                            " characters: kestovar reads only the first " +
                            WithThousands(kLongestLine)});
  }
  if (text.find_first_not_of(' ') == std::string::npos) return;
  CheckAlmanacLine(text, file, number, month, scope, findings);
}

void CheckAlmanacLines(const std::vector<ReadLine>& lines,
                       const std::string& file, int month,
                       const CheckScope& scope,
                       std::vector<Finding>& findings) {
  int number = 0;
  for (const ReadLine& line : lines) {
    CheckReadLine(line.text, line.cut, file, ++number, month, scope, findings);
  }
}

void CheckBirthdayLine(const std::string& text, const std::string& file,
                       int number, std::vector<Finding>& findings) {
  if (text.find_first_not_of(' ') == std::string::npos) return;
  std::string_view key = Columns(text, 2, 4);
  bool date =
      key.size() == 4 && AllDigits(key) &&
      ValidDate(ReadNumber(key.substr(0, 2)), ReadNumber(key.substr(2, 2)));
  if (!date) {
    findings.push_back(
        {file, number,
         "the birthday " + Quote(key) + " in columns 2-5 is not MMDD"});
  }
  if (ExtractUserName(text).empty()) {
    findings.push_back({file, number,
                        "no name: it runs from column 11 to a comma in "
                        "column 13 or later"});
  }
}

}  // namespace

std::vector<Finding> CheckAlmanacText(std::string_view bytes,
                                      const std::string& file, int month,
                                      const CheckScope& scope) {
  std::vector<Finding> findings;
  CheckAlmanacLines(LinesOf(bytes), file, month, scope, findings);
  return findings;
}

std::vector<Finding> CheckBirthdayText(std::string_view bytes,
                                       const std::string& file) {
  std::vector<Finding> findings;
  int number = 0;
  for (const ReadLine& line : LinesOf(bytes)) {
    CheckBirthdayLine(line.text, file, ++number, findings);
  }
  return findings;
}

void CheckFolder(FileSystem& fs, const std::string& folder,
                 const CheckScope& scope, const FindingSink& report) {
  // The findings of one line, passed on as they come.
  std::vector<Finding> found;
  auto pass_on = [&] {
    for (const Finding& finding : found) report(finding);
    found.clear();
  };
  auto check_lines = [&](const std::string& path, int month) {
    int number = 0;
    ForEachLine(fs, path, [&](std::string_view line, bool cut) {
      CheckReadLine(std::string(line), cut, path, ++number, month, scope,
                    found);
      pass_on();
    });
  };
  auto count_lines = [&](OverflowCounter& counter, const std::string& path) {
    int number = 0;
    ForEachLine(fs, path, [&](std::string_view line, bool) {
      counter.Count(line, path, ++number, report);
    });
  };
  // ZENTA.LCL is read on every day, before the month's file.
  const std::string local = FindEntry(fs, folder, kLocalFileName);
  const bool has_local = fs.Kind(local) != EntryKind::kNone;
  if (has_local) check_lines(local, 0);
  for (int month = 1; month <= 12; ++month) {
    const std::string monthly = FindEntry(fs, folder, MonthFileName(month));
    const bool has_monthly = fs.Kind(monthly) != EntryKind::kNone;
    // The list limits in ZENTA.LCL, the month file's own findings, then
    // the list limits in it.
    OverflowCounter counter(month, scope);
    if (has_local) count_lines(counter, local);
    if (!has_monthly) {
      report({monthly, 0,
              "not found: kestovar shows no almanac entries in " +
                  std::string(MonthName(month))});
      continue;
    }
    check_lines(monthly, month);
    count_lines(counter, monthly);
  }
  if (scope.users) {
    const std::string path = FindEntry(fs, folder, kUserBirthdayFileName);
    if (fs.Kind(path) != EntryKind::kNone) {
      int number = 0;
      ForEachLine(fs, path, [&](std::string_view line, bool) {
        CheckBirthdayLine(std::string(line), path, ++number, found);
        pass_on();
      });
    }
  }
}

std::vector<Finding> CheckFolder(FileSystem& fs, const std::string& folder,
                                 const CheckScope& scope) {
  std::vector<Finding> findings;
  CheckFolder(fs, folder, scope,
              [&](const Finding& finding) { findings.push_back(finding); });
  return findings;
}

std::string FormatFinding(const Finding& finding) {
  if (finding.line == 0) return finding.file + ": " + finding.message;
  return finding.file + ":" + std::to_string(finding.line) + ": " +
         finding.message;
}

}  // namespace kestovar::data
