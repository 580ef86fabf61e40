#include "data/csv.h"

#include <map>
#include <optional>
#include <regex>
#include <stdexcept>

#include "base/text.h"
#include "data/almanac_writer.h"
#include "data/charset.h"
#include "data/entry_writer.h"
#include "data/text_encoder.h"
#include "data/whole_file.h"

namespace kestovar::data {
namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Padded(const std::string& digits) {
  return std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits;
}

struct Date {
  int month = 0;
  int day = 0;
  int year = 0;
};

std::optional<Date> ParseDate(const std::string& text) {
  std::smatch match;
  static const std::regex kSlash("([0-9]{1,2})/([0-9]{1,2})");
  static const std::regex kIso("([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})");
  if (AllDigits(text) && text.size() <= 4) {
    std::string key = Padded(text);
    return Date{std::stoi(key.substr(0, 2)), std::stoi(key.substr(2)), 0};
  }
  if (std::regex_match(text, match, kSlash)) {
    return Date{std::stoi(match[1]), std::stoi(match[2]), 0};
  }
  if (std::regex_match(text, match, kIso)) {
    return Date{std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[1])};
  }
  return std::nullopt;
}

char KindOf(const std::string& field) {
  std::string kind = ToLowerAscii(TrimBlanksAndTabs(field));
  if (kind.size() == 1) {
    char letter = static_cast<char>(kind[0] - 'a' + 'A');
    return RecordCategory(letter) ? letter : 0;
  }
  static const std::map<std::string, char> kWords = {
      {"birth", 'B'},    {"death", 'D'}, {"holiday", 'H'}, {"religious", 'I'},
      {"reminder", 'R'}, {"event", 'S'}, {"yearly", 'Y'}};
  auto found = kWords.find(kind);
  return found == kWords.end() ? 0 : found->second;
}

// ' ', '1' to '7' or 'C'; 0 when not one of them.
char MarkerOf(const std::string& field) {
  std::string marker = ToLowerAscii(TrimBlanksAndTabs(field));
  if (marker.empty()) return ' ';
  if (marker == "c") return 'C';
  if (marker.size() == 1 && marker[0] >= '1' && marker[0] <= '7') {
    return marker[0];
  }
  static const char* kNames[] = {"sun", "mon", "tue", "wed",
                                 "thu", "fri", "sat"};
  for (int w = 0; w < 7; ++w) {
    if (marker.size() >= 3 && std::string(kNames[w]) == marker.substr(0, 3)) {
      return static_cast<char>('1' + w);
    }
  }
  return 0;
}

std::optional<std::string> FileOf(const std::string& field) {
  std::string name = ToLowerAscii(TrimBlanksAndTabs(field));
  if (name.rfind("zenta.", 0) == 0) name = name.substr(6);
  static const char* kNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  if (name == "lcl") return std::string(kLocalFileName);
  for (int m = 0; m < 12; ++m) {
    if (name == kNames[m]) return MonthFileName(m + 1);
  }
  return std::nullopt;
}

std::string LineSafe(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\0' || c == '\x1a') c = ' ';
  }
  return text;
}

std::string Quoted(const std::string& field) {
  if (field.find_first_of(",;\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool WellFormed(const std::string& line) {
  if (line.size() < 10) return false;
  char kind = line[0];
  if (!RecordCategory(kind)) return false;
  std::string key = line.substr(1, 4);
  if (!AllDigits(key)) return false;
  if (!ValidDate(std::stoi(key.substr(0, 2)), std::stoi(key.substr(2)),
                 kind == 'R')) {
    return false;
  }
  std::string field = line.substr(5, 4);
  if (field != "    " && !AllDigits(field)) return false;
  char marker = line[9];
  return marker == ' ' || marker == 'C' || (marker >= '1' && marker <= '7');
}

}  // namespace

std::vector<CsvRow> ParseCsvRows(std::string_view text, char separator) {
  std::vector<CsvRow> rows;
  CsvRow row{{}, 1};
  std::string field;
  int line = 1;
  bool quoted = false;
  bool any = false;  // the row has content
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool line_end =
        c == '\n' ||
        (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
        if (line_end) ++line;
      }
      continue;
    }
    if (c == '"' && field.empty()) {
      quoted = true;
      any = true;
    } else if (c == separator) {
      row.fields.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        row.fields.push_back(std::move(field));
        rows.push_back(std::move(row));
      }
      row = CsvRow{{}, ++line};
      field.clear();
      any = false;
    } else {
      field += c;
    }
  }
  if (any || !field.empty()) {
    row.fields.push_back(std::move(field));
    row.unclosed = quoted;
    rows.push_back(std::move(row));
  }
  return rows;
}

ImportBatch ImportCsv(std::string_view text, const std::string& file_name,
                      const ImportOptions& options) {
  ImportBatch batch;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t header_end = text.find_first_of("\r\n");
  std::string_view header = text.substr(0, header_end);
  std::size_t commas = std::count(header.begin(), header.end(), ',');
  std::size_t semicolons = std::count(header.begin(), header.end(), ';');
  char separator = semicolons > commas ? ';' : ',';
  std::vector<CsvRow> rows = ParseCsvRows(text, separator);
  if (rows.empty()) {
    batch.problems.push_back({{file_name, 1}, "no header row"});
    return batch;
  }
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < rows[0].fields.size(); ++i) {
    column[ToLowerAscii(TrimBlanksAndTabs(rows[0].fields[i]))] = i;
  }
  for (const char* needed : {"date", "text"}) {
    if (!column.count(needed)) {
      batch.problems.push_back(
          {{file_name, rows[0].line},
           std::string("the header names no ") + needed + " column"});
      return batch;
    }
  }
  if (!column.count("kind") && options.kind == 0) {
    batch.problems.push_back(
        {{file_name, rows[0].line},
         "the header names no kind column (or give --kind)"});
    return batch;
  }
  std::unique_ptr<TextEncoder> encoder;
  try {
    encoder = std::make_unique<TextEncoder>(
        CodePageFor(options.code_page),
        options.charset.empty() ? "UTF-8" : options.charset);
  } catch (const std::invalid_argument& e) {
    batch.problems.push_back({{file_name, 0}, e.what()});
    batch.unreadable = true;
    return batch;
  }

  EntryWriter writer(batch, options.local);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r].fields;
    Origin origin{file_name, rows[r].line};
    if (rows[r].unclosed) {
      writer.Refuse(origin,
                    "a quote opened in this row is never closed (the rest "
                    "of the file would be its text)");
      continue;
    }
    auto get = [&](const char* name) -> std::string {
      auto found = column.find(name);
      if (found == column.end() || found->second >= row.size()) return {};
      return row[found->second];
    };
    std::optional<std::string> target;
    if (!TrimBlanksAndTabs(get("file")).empty()) {
      target = FileOf(get("file"));
      if (!target) {
        writer.Refuse(origin, "an unknown file \"" + get("file") + "\"");
        continue;
      }
    }
    if (column.count("line") && TrimBlanksAndTabs(get("kind")).empty() &&
        TrimBlanksAndTabs(get("date")).empty()) {
      if (!target) {
        writer.Refuse(origin, "a line with no file to go to");
        continue;
      }
      bool lost = false;
      ImportLine verbatim{
          *target, LineSafe(writer.Encode(*encoder, get("line"), origin, lost)),
          false, origin};
      verbatim.verbatim = true;
      batch.lines.push_back(std::move(verbatim));
      continue;
    }
    char kind = options.kind != 0 ? options.kind : KindOf(get("kind"));
    if (kind == 0) {
      writer.Refuse(origin, "an unknown kind \"" + get("kind") + "\"");
      continue;
    }
    std::optional<Date> date =
        ParseDate(std::string(TrimBlanksAndTabs(get("date"))));
    if (!date || !ValidDate(date->month, date->day, kind == 'R')) {
      writer.Refuse(
          origin, "a date this program does not read: \"" + get("date") + "\"");
      continue;
    }
    char marker = MarkerOf(get("weekday"));
    if (marker == 0) {
      writer.Refuse(origin, "an unknown weekday \"" + get("weekday") + "\"");
      continue;
    }
    std::string year(TrimBlanksAndTabs(get("year")));
    std::string end(TrimBlanksAndTabs(get("end")));
    Record record;
    record.kind = kind;
    record.month = date->month;
    record.day = date->day;
    record.marker = marker;
    bool lost = false;
    record.text = LineSafe(writer.Encode(*encoder, get("text"), origin, lost));
    if (lost && !HoldsReadableText(record.text)) {
      writer.Refuse(origin,
                    "nothing readable is left without the characters no rule "
                    "transliterates");
      continue;
    }
    if (!year.empty() && !(AllDigits(year) && year.size() <= 4)) {
      writer.Refuse(origin,
                    "a year this program does not read: \"" + year + "\"");
      continue;
    }
    if (year.empty() && date->year > 0 && kind != 'R' && kind != 'Y') {
      year = std::to_string(date->year);
    }
    record.field = year.empty() ? "    " : Padded(year);
    if (!end.empty()) {
      std::optional<Date> last = ParseDate(end);
      if (kind == 'R' && AllDigits(end) && end.size() <= 4) {
        record.field = Padded(end);
      } else if (last && ValidDate(last->month, last->day)) {
        if (kind == 'R') {
          record.field = EndField(last->month, last->day);
        } else {
          Entry entry;
          entry.kind = kind;
          entry.origin = origin;
          entry.text = record.text;
          entry.year = year.empty() ? 0 : std::stoi(year);
          entry.outside = false;
          using namespace std::chrono;
          // The records come back every year: days are counted in a leap
          // year, so that a range over February keeps its 29th.
          constexpr int y = 2000;
          year_month_day first{
              std::chrono::year(y),
              std::chrono::month(static_cast<unsigned>(date->month)),
              std::chrono::day(static_cast<unsigned>(date->day))};
          year_month_day to{
              std::chrono::year(y),
              std::chrono::month(static_cast<unsigned>(last->month)),
              std::chrono::day(static_cast<unsigned>(last->day))};
          if (sys_days(to) < sys_days(first)) to += years(1);
          writer.Range(entry, first, to);
          continue;
        }
      } else {
        writer.Refuse(
            origin, "an end date this program does not read: \"" + end + "\"");
        continue;
      }
    }
    std::string file = target          ? *target
                       : options.local ? std::string(kLocalFileName)
                                       : MonthFileName(record.month);
    batch.lines.push_back({file, record.Line(), marker == 'C', origin});
  }
  return batch;
}

std::string ExportCsv(FileSystem& fs, const std::string& folder,
                      int code_page) {
  const CodePage& page = CodePageFor(code_page);
  std::string out = "file,kind,date,year,end,weekday,text,line\r\n";
  std::vector<std::pair<std::string, std::string>> files = {
      {"LCL", kLocalFileName}};
  static const char* kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 0; m < 12; ++m)
    files.emplace_back(kNames[m], MonthFileName(m + 1));
  for (const auto& [short_name, name] : files) {
    std::string path = FindInFolder(fs, folder, name);
    if (fs.Kind(path) == EntryKind::kNone) continue;
    for (const std::string& line : AlmanacLines(ReadWholeFile(fs, path))) {
      if (!WellFormed(line)) {
        out += short_name + ",,,,,,," + Quoted(page.ToUtf8(line)) + "\r\n";
        continue;
      }
      std::string field = line.substr(5, 4);
      bool reminder = line[0] == 'R';
      std::string year = reminder || field == "    " ? "" : field;
      std::string end = reminder && field != "    " ? field : "";
      std::string marker = line[9] == ' ' ? "" : std::string(1, line[9]);
      out += short_name + "," + line[0] + "," + line.substr(1, 4) + "," + year +
             "," + end + "," + marker + "," +
             Quoted(page.ToUtf8(line.substr(10))) + ",\r\n";
    }
  }
  return out;
}

}  // namespace kestovar::data
