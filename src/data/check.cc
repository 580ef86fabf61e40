#include "data/check.h"

#include <algorithm>
#include <array>
#include <cstdio>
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

// One almanac file of the folder, as read.
struct AlmanacFile {
  std::string path;
  std::vector<ReadLine> lines;
};

// Where a list passes what it can show on some day of `month`: the reader
// selects and routes the lines of ZENTA.LCL and then of the month's file
// for each day and weekday, as kestovar does, and the first entry past the
// list's slots, from which on entries are lost, is reported once for each
// list and day. In the order of the files and their lines.
std::vector<Finding> SectionOverflows(
    const std::vector<const AlmanacFile*>& files, int month,
    const CheckScope& scope) {
  const CategorySet chosen = ChosenBy(scope);
  // (file, line, day) of each finding, to put them in order.
  std::vector<std::tuple<std::size_t, int, int, Finding>> found;
  for (const CalendarDay& any_weekday : DaysOf(month)) {
    const int day = any_weekday.date_number % 100;
    // The lines of the day; the weekday decides only about their markers.
    std::vector<std::pair<std::size_t, int>> dated;
    for (std::size_t f = 0; f < files.size(); ++f) {
      for (std::size_t n = 0; n < files[f]->lines.size(); ++n) {
        if (PassesDateTest(files[f]->lines[n].text, any_weekday)) {
          dated.emplace_back(f, static_cast<int>(n));
        }
      }
    }
    // The first line, over the weekdays, from which on a list loses
    // entries: its place in `dated`.
    std::array<std::size_t, kAlmanacCategoryCount> first;
    first.fill(dated.size());
    if (dated.empty()) continue;
    CalendarDay run_day = any_weekday;
    for (int weekday = 1; weekday <= 7; ++weekday) {
      run_day.weekday_digit = static_cast<char>('0' + weekday);
      std::array<int, kAlmanacCategoryCount> counts{};
      for (std::size_t i = 0; i < dated.size(); ++i) {
        const auto& [f, n] = dated[i];
        const std::string& line = files[f]->lines[n].text;
        if (SelectRecord(line, run_day) != RecordKind::kNewEntry) continue;
        std::optional<Category> category = RouteOf(line, chosen);
        if (!category) continue;
        const int section = IndexOf(*category);
        // Slots 0 to the capacity are written; past that, entries are lost.
        if (++counts[section] == InfoOf(*category).capacity + 2) {
          first[section] = std::min(first[section], i);
        }
      }
    }
    for (int section = 0; section < kAlmanacCategoryCount; ++section) {
      if (first[section] == dated.size()) continue;
      const auto& [f, n] = dated[first[section]];
      const CategoryInfo& info = kCategories[section];
      found.emplace_back(
          f, n, day,
          Finding{files[f]->path, n + 1,
                  "the " + std::string(info.report_word) + "s pass " +
                      std::to_string(info.capacity) + " entries on " +
                      Key(month, day) +
                      ": from here on, entries before the last are lost"});
    }
  }
  std::stable_sort(
      found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
      });
  std::vector<Finding> findings;
  for (auto& entry : found) findings.push_back(std::move(std::get<3>(entry)));
  return findings;
}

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

void CheckAlmanacLines(const std::vector<ReadLine>& lines,
                       const std::string& file, int month,
                       const CheckScope& scope,
                       std::vector<Finding>& findings) {
  int number = 0;
  for (const ReadLine& line : lines) {
    ++number;
    if (line.cut) {
      findings.push_back({file, number,
                          "longer than " + WithThousands(kLongestLine) +
                              " characters: kestovar reads only the first " +
                              WithThousands(kLongestLine)});
    }
    if (line.text.find_first_not_of(' ') == std::string::npos) continue;
    CheckAlmanacLine(line.text, file, number, month, scope, findings);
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
    ++number;
    const std::string& text = line.text;
    if (text.find_first_not_of(' ') == std::string::npos) continue;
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
  return findings;
}

std::vector<Finding> CheckFolder(FileSystem& fs, const std::string& folder,
                                 const CheckScope& scope) {
  std::vector<Finding> findings;
  auto append = [&](std::vector<Finding> more) {
    for (Finding& finding : more) findings.push_back(std::move(finding));
  };
  // ZENTA.LCL is read on every day, before the month's file.
  AlmanacFile local{FindEntry(fs, folder, kLocalFileName), {}};
  if (fs.Kind(local.path) != EntryKind::kNone) {
    local.lines = LinesOf(ReadWholeFile(fs, local.path));
    CheckAlmanacLines(local.lines, local.path, 0, scope, findings);
  }
  for (int month = 1; month <= 12; ++month) {
    AlmanacFile monthly{FindEntry(fs, folder, MonthFileName(month)), {}};
    std::vector<Finding> line_findings;
    if (fs.Kind(monthly.path) == EntryKind::kNone) {
      line_findings.push_back(
          {monthly.path, 0,
           "not found: kestovar shows no almanac entries in " +
               std::string(MonthName(month))});
    } else {
      monthly.lines = LinesOf(ReadWholeFile(fs, monthly.path));
      CheckAlmanacLines(monthly.lines, monthly.path, month, scope,
                        line_findings);
    }
    // The list limits: ZENTA.LCL's findings, the month file's own, then its
    // list limits.
    std::vector<Finding> overflows =
        SectionOverflows({&local, &monthly}, month, scope);
    auto month_file_starts =
        std::find_if(overflows.begin(), overflows.end(),
                     [&](const Finding& f) { return f.file == monthly.path; });
    findings.insert(findings.end(), overflows.begin(), month_file_starts);
    append(std::move(line_findings));
    findings.insert(findings.end(), month_file_starts, overflows.end());
  }
  if (scope.users) {
    std::string path = FindEntry(fs, folder, kUserBirthdayFileName);
    if (fs.Kind(path) != EntryKind::kNone) {
      append(CheckBirthdayText(ReadWholeFile(fs, path), path));
    }
  }
  return findings;
}

std::string FormatFinding(const Finding& finding) {
  if (finding.line == 0) return finding.file + ": " + finding.message;
  return finding.file + ":" + std::to_string(finding.line) + ": " +
         finding.message;
}

}  // namespace kestovar::data
