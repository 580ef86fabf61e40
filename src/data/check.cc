#include "data/check.h"

#include <array>
#include <cstdio>
#include <optional>

#include "base/line_reader.h"
#include "base/text.h"
#include "codepage/code_page.h"
#include "data/almanac_writer.h"
#include "data/charset.h"
#include "data/record.h"
#include "data/whole_file.h"

namespace kestovar::data {
namespace {

constexpr const char* kMonthNames[] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

bool Digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string Key(int month, int day) {
  char key[16];
  std::snprintf(key, sizeof key, "%02d/%02d", month, day);
  return key;
}

// The list a taken line goes to; nothing for a line no list takes. Births,
// deaths, holidays and religious occasions are routed before the "ZENTA"
// rule; Y records only with a blank year.
std::optional<Category> SectionOf(std::string_view line,
                                  const CheckScope& scope) {
  std::optional<Category> category = RecordCategory(line[0]);
  if (!category) return std::nullopt;
  if (*category == Category::kEvents || *category == Category::kReminders) {
    if (scope.reminders && line.find("ZENTA") != std::string_view::npos) {
      return std::nullopt;
    }
  }
  if (line[0] == 'Y' && Columns(line, 6, 4) != "    ") return std::nullopt;
  return category;
}

// Counts the entries of each section on each day, for each weekday the
// day may fall on, and reports where one passes what a list can show.
class SectionCounter {
 public:
  void Count(std::string_view line, const std::string& file, int number,
             int file_month, const CheckScope& scope,
             std::vector<Finding>& findings) {
    if (line.size() < 10 || !Digits(Columns(line, 2, 4))) return;
    char marker = line[9];
    if (marker != ' ' && (marker < '1' || marker > '7')) return;
    std::optional<Category> category = SectionOf(line, scope);
    if (!category) return;
    const int section = IndexOf(*category);
    // Slots 0 to the capacity are written; past that, entries are lost.
    const int shown = InfoOf(*category).capacity + 1;
    int month = ReadNumber(Columns(line, 2, 2));
    int day = ReadNumber(Columns(line, 4, 2));
    auto visit = [&](int m, int d) {
      if (file_month != 0 && m != file_month) return;
      if (!ValidDate(m, d)) return;
      for (int w = 1; w <= 7; ++w) {
        if (marker != ' ' && marker - '0' != w) continue;
        int& count = counts_[section][m - 1][d - 1][w - 1];
        if (++count != shown + 1) continue;
        if (reported_[section][m - 1][d - 1]) continue;
        reported_[section][m - 1][d - 1] = true;
        findings.push_back(
            {file, number,
             "the " + std::string(InfoOf(*category).report_word) + "s pass " +
                 std::to_string(shown - 1) + " entries on " + Key(m, d) +
                 ": from here on, entries before the last are lost"});
      }
    };
    if (line[0] == 'R') {
      if (day == 0) {
        for (int d = 1; d <= 31; ++d) visit(month, d);
        return;
      }
      int start = month * 100 + day;
      int end = ReadNumber(Columns(line, 6, 4));
      if (end > 0 && end <= 1231 && end >= start) {
        for (int m = month; m <= 12 && m * 100 <= end; ++m) {
          for (int d = 1; d <= 31; ++d) {
            int key = m * 100 + d;
            if (key >= start && key <= end) visit(m, d);
          }
        }
        return;
      }
    }
    visit(month, day);
  }

 private:
  using Days = std::array<std::array<std::array<int, 7>, 31>, 12>;
  std::array<Days, kAlmanacCategoryCount> counts_{};
  std::array<std::array<std::array<bool, 31>, 12>, kAlmanacCategoryCount>
      reported_{};
};

// Splits as kestovar reads, and tells which lines were cut.
struct ReadLine {
  std::string text;
  bool cut;
};

std::vector<ReadLine> LinesOf(std::string_view bytes) {
  std::vector<ReadLine> lines;
  for (std::string& line : AlmanacLines(bytes)) {
    bool cut = line.size() > LineReader::kMaxLineLength;
    if (cut) line.resize(LineReader::kMaxLineLength);
    lines.push_back({std::move(line), cut});
  }
  return lines;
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
  if (std::string_view("bdhirsy").find(kind) != std::string_view::npos) {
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
  if (line.size() < 10) {
    report("too short to be taken: " + std::to_string(line.size()) +
           " characters, a record has at least 10");
    return;
  }
  std::string_view key = Columns(line, 2, 4);
  if (key.find(' ') != std::string_view::npos) {
    report("the date key " + Quote(key) + " holds a blank and never matches");
    return;
  }
  if (!Digits(key)) {
    report("the date key " + Quote(key) + " is not MMDD");
    return;
  }
  int key_month = ReadNumber(key.substr(0, 2));
  int key_day = ReadNumber(key.substr(2, 2));
  bool whole_month = kind == 'R' && key_day == 0;
  if (!ValidDate(key_month, key_day, kind == 'R')) {
    report("the date key " + Quote(key) + " is out of range");
    return;
  }
  char marker = line[9];
  if (marker != ' ' && marker != 'C' && !(marker >= '1' && marker <= '7')) {
    report("column 10 is " + Quote(std::string(1, marker)) +
           ": it must be blank, a weekday digit 1 to 7 or C");
  }
  std::string_view field = Columns(line, 6, 4);
  int start = key_month * 100 + key_day;
  int end = ReadNumber(field);
  bool range = kind == 'R' && !whole_month && end > 0 && end <= 1231;
  if (range && end < start) {
    report("the range ends (" + std::string(field) + ") before it starts (" +
           std::string(key) + "): it is taken on its start date only");
    range = false;
  }
  if (month != 0 && key_month != month) {
    bool reaches = range && end >= month * 100 + 1 && start <= month * 100 + 31;
    if (!reaches) {
      report("a date of " + std::string(kMonthNames[key_month - 1]) + " in " +
             "the file for " + kMonthNames[month - 1] +
             ": kestovar never takes it");
    }
  }
  if (kind == 'Y' && field != "    ") {
    report("a Y record with a year (" + std::string(field) +
           ") is never taken");
  }
  if (line.find("ZENTA") != std::string::npos) {
    if (kind == 'R' || kind == 'Y') {
      report("the text holds \"ZENTA\": kestovar drops it from the reminders");
    } else if (kind == 'S' && scope.reminders) {
      report(
          "the text holds \"ZENTA\": kestovar drops it when reminders are "
          "chosen");
    }
  }
  if (marker != 'C' && line.size() < 15) {
    report(
        "the entry is shorter than 15 characters: kestovar does not print "
        "it");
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
                          "longer than 32,767 characters: kestovar reads only "
                          "the first 32,767"});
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
    bool date = key.size() == 4 && Digits(key);
    if (date) {
      int m = ReadNumber(key.substr(0, 2));
      int d = ReadNumber(key.substr(2, 2));
      date = ValidDate(m, d);
    }
    if (!date) {
      findings.push_back(
          {file, number,
           "the birthday " + Quote(key) + " in columns 2-5 is not MMDD"});
    }
    std::size_t comma = text.find(',');
    if (comma == std::string::npos || comma + 1 < 13) {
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
  SectionCounter counter;
  auto almanac = [&](const std::string& name, int month) {
    std::string path = FindInFolder(fs, folder, name);
    if (fs.Kind(path) == EntryKind::kNone) {
      if (month != 0) {
        findings.push_back({path, 0,
                            "not found: kestovar shows no almanac entries in " +
                                std::string(kMonthNames[month - 1])});
      }
      return;
    }
    std::vector<ReadLine> lines = LinesOf(ReadWholeFile(fs, path));
    CheckAlmanacLines(lines, path, month, scope, findings);
    int number = 0;
    for (const ReadLine& line : lines) {
      counter.Count(line.text, path, ++number, month, scope, findings);
    }
  };
  // ZENTA.LCL is read on every day, before the month's file.
  std::string local = FindInFolder(fs, folder, kLocalFileName);
  std::vector<ReadLine> local_lines;
  if (fs.Kind(local) != EntryKind::kNone) {
    local_lines = LinesOf(ReadWholeFile(fs, local));
    CheckAlmanacLines(local_lines, local, 0, scope, findings);
  }
  for (int month = 1; month <= 12; ++month) {
    int number = 0;
    for (const ReadLine& line : local_lines) {
      counter.Count(line.text, local, ++number, month, scope, findings);
    }
    almanac(MonthFileName(month), month);
  }
  if (scope.users) {
    std::string path = FindInFolder(fs, folder, "ZENTA.BIR");
    if (fs.Kind(path) != EntryKind::kNone) {
      for (Finding& finding :
           CheckBirthdayText(ReadWholeFile(fs, path), path)) {
        findings.push_back(std::move(finding));
      }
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
