#include "data/calendar_source.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>

#include "base/failure.h"
#include "base/text.h"
#include "data/charset.h"
#include "data/date_rules.h"
#include "data/entry_writer.h"
#include "data/text_encoder.h"
#include "data/whole_file.h"
#include "shell/complaints.h"

namespace kestovar::data {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

bool HasWord(const std::string& lower_text, const char* word) {
  static const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";
  std::string w = word;
  for (std::size_t at = lower_text.find(w); at != std::string::npos;
       at = lower_text.find(w, at + 1)) {
    bool starts =
        at == 0 || kLetters.find(lower_text[at - 1]) == std::string::npos;
    std::size_t end = at + w.size();
    bool ends = end == lower_text.size() ||
                kLetters.find(lower_text[end]) == std::string::npos;
    if (starts && ends) return true;
  }
  return false;
}

int MonthNumber(std::string_view word) {
  static const char* kNames[] = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  std::string lower = ToLowerAscii(word);
  if (!lower.empty() && lower.back() == '.') lower.pop_back();
  if (lower.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    std::string name = kNames[m];
    if (name.compare(0, lower.size(), lower) == 0) return m + 1;
  }
  return 0;
}

// "Mon", "Monday" -> 2.
int WeekdayNumberOf(std::string_view word) {
  static const char* kNames[] = {"sunday",   "monday", "tuesday", "wednesday",
                                 "thursday", "friday", "saturday"};
  std::string lower = ToLowerAscii(word);
  if (lower.size() < 3) return 0;
  for (int w = 0; w < 7; ++w) {
    std::string name = kNames[w];
    if (name.compare(0, lower.size(), lower) == 0) return w + 1;
  }
  return 0;
}

// Longer than any date this program reads ("DecSolstice+100"): such a
// text is not given to std::regex, which recurses once a character.
constexpr std::size_t kLongestDate = 64;

int ToInt(const std::string& digits) {
  return digits.empty() || digits.size() > 6 ? -1 : std::stoi(digits);
}

// A weekday with its ordinal: "MonThird", "Sun+2", "Thu-1", "SunLast".
std::optional<std::pair<int, int>> ParseWeekdayOrdinal(
    const std::string& text) {
  static const std::regex kForm(
      "([A-Za-z]+?)(first|second|third|fourth|fifth|last|[+-][1-5])",
      std::regex::icase);
  // The ordinal may also come first: "LastSun".
  static const std::regex kOrdinalFirst(
      "(first|second|third|fourth|fifth|last)([A-Za-z]+)", std::regex::icase);
  std::smatch match;
  std::string weekday_name;
  std::string ordinal;
  if (text.size() > kLongestDate) return std::nullopt;
  if (std::regex_match(text, match, kForm)) {
    weekday_name = match[1].str();
    ordinal = ToLowerAscii(match[2].str());
  } else if (std::regex_match(text, match, kOrdinalFirst)) {
    weekday_name = match[2].str();
    ordinal = ToLowerAscii(match[1].str());
  } else {
    return std::nullopt;
  }
  int weekday = WeekdayNumberOf(weekday_name);
  if (weekday == 0) return std::nullopt;
  static const std::map<std::string, int> kOrdinals = {
      {"first", 1},  {"second", 2}, {"third", 3},
      {"fourth", 4}, {"fifth", 5},  {"last", -1}};
  int n = kOrdinals.count(ordinal) ? kOrdinals.at(ordinal) : std::stoi(ordinal);
  if (n < -4) return std::nullopt;
  return std::make_pair(weekday, n);
}

// One preprocessed line of a calendar file.
struct SourceLine {
  std::string text;
  Origin origin;
  std::string file_name;  // the base name, for the category rules
  std::string charset;
  std::string language;  // of the file's LANG= line ("ru"), or ""
};

class Preprocessor {
 public:
  Preprocessor(FileSystem& fs, const std::string& system_folder,
               const std::string& charset_override, ImportBatch& batch)
      : fs_(fs),
        system_folder_(system_folder),
        charset_override_(charset_override),
        batch_(batch) {}

  // At most this many files are read in one import, includes counted:
  // files that include each other twice over, without guards, would
  // otherwise be read an exponential number of times.
  static constexpr int kMaxFilesRead = 1000;

  // Why the last Read() failed, in words.
  const std::string& why() const { return why_; }

  // Appends the lines of `path`; false when it cannot be read (why()).
  bool Read(const std::string& path, std::vector<SourceLine>& out) {
    if (open_.size() >= 32) {
      why_ = "includes nested more than 32 deep";
      return false;
    }
    std::string bytes;
    try {
      bytes = ReadWholeFile(fs_, path);
    } catch (const Failure& failure) {
      why_ = ReasonOf(failure);
      return false;
    }
    ++files_read_;
    open_.push_back(Normal(path));
    std::string charset =
        charset_override_.empty() ? "UTF-8" : charset_override_;
    std::string language;
    std::vector<bool> active;  // the open conditionals
    bool in_comment = false;
    int number = 0;
    for (std::string_view raw : SplitLines(bytes)) {
      ++number;
      std::string line = StripComments(raw, in_comment);
      Origin origin{path, number};
      std::string trimmed(TrimBlanksAndTabs(line));
      bool live =
          std::find(active.begin(), active.end(), false) == active.end();
      if (!trimmed.empty() && trimmed[0] == '#') {
        Directive(trimmed, origin, live, active, out);
        continue;
      }
      if (!live) continue;
      if (line.find('\t') == std::string::npos) {
        const std::size_t equals = SettingNameLength(trimmed);
        if (equals != 0) {
          Setting(trimmed.substr(0, equals),
                  std::string(TrimBlanksAndTabs(
                      std::string_view(trimmed).substr(equals + 1))),
                  charset, language);
          continue;
        }
      }
      out.push_back({line, origin,
                     std::filesystem::path(path).filename().string(), charset,
                     language});
    }
    open_.pop_back();
    return true;
  }

  const std::set<std::string>& easter_names() const { return easter_names_; }
  const std::set<std::string>& paskha_names() const { return paskha_names_; }

 private:
  // The length of NAME in "NAME=value", NAME letters and "_"; 0 for
  // another line. (By hand: std::regex recurses once a character and
  // overflows the stack on a long line.)
  static std::size_t SettingNameLength(std::string_view line) {
    std::size_t n = 0;
    auto name_character = [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    while (n < line.size() && name_character(line[n])) {
      ++n;
    }
    return n > 0 && n < line.size() && line[n] == '=' ? n : 0;
  }

  // "ru" of "ru_RU.UTF-8"; "" for "UTF-8", "C" or "POSIX".
  static std::string LanguageOf(const std::string& value) {
    std::string language =
        ToLowerAscii(value.substr(0, value.find_first_of("_.@")));
    if (language.size() < 2 || language.size() > 3 ||
        language.find_first_not_of("abcdefghijklmnopqrstuvwxyz") !=
            std::string::npos) {
      return "";
    }
    return language;
  }

  static std::string Normal(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
  }

  static std::string StripComments(std::string_view raw, bool& in_comment) {
    std::string line;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (in_comment) {
        if (raw.compare(i, 2, "*/") == 0) {
          in_comment = false;
          ++i;
        }
        continue;
      }
      if (raw.compare(i, 2, "/*") == 0) {
        in_comment = true;
        ++i;
        continue;
      }
      line += raw[i];
    }
    return line;
  }

  void Setting(const std::string& name, const std::string& value,
               std::string& charset, std::string& language) {
    std::string key = ToLowerAscii(name);
    if (key == "lang") language = LanguageOf(value);
    if (key == "lang" || key == "charset") {
      if (!charset_override_.empty()) return;
      std::size_t dot = value.find('.');
      std::string wanted =
          dot == std::string::npos ? value : value.substr(dot + 1);
      std::size_t at = wanted.find('@');
      if (at != std::string::npos) wanted.resize(at);
      if (ToLowerAscii(wanted) == "c" || ToLowerAscii(wanted) == "posix" ||
          wanted.empty() ||
          (key == "lang" && dot == std::string::npos &&
           ToLowerAscii(wanted) != "utf-8")) {
        charset = "UTF-8";
      } else {
        charset = wanted;
      }
    } else if (key == "easter") {
      easter_names_.insert(ToLowerAscii(value));
    } else if (key == "paskha") {
      paskha_names_.insert(ToLowerAscii(value));
    }
  }

  void Directive(const std::string& trimmed, const Origin& origin, bool live,
                 std::vector<bool>& active, std::vector<SourceLine>& out) {
    std::string rest(TrimBlanksAndTabs(std::string_view(trimmed).substr(1)));
    std::size_t space = rest.find_first_of(" \t");
    std::string name = ToLowerAscii(rest.substr(0, space));
    std::string argument(space == std::string::npos
                             ? ""
                             : TrimBlanksAndTabs(rest.substr(space)));
    std::string symbol = argument.substr(0, argument.find_first_of(" \t"));
    if (name == "ifdef" || name == "ifndef") {
      bool defined = defines_.count(symbol) > 0;
      active.push_back(name == "ifdef" ? defined : !defined);
    } else if (name == "if") {
      active.push_back(symbol != "0");
    } else if (name == "else") {
      if (!active.empty()) active.back() = !active.back();
    } else if (name == "endif") {
      if (!active.empty()) active.pop_back();
    } else if (!live) {
      return;
    } else if (name == "define") {
      defines_.insert(symbol);
    } else if (name == "undef") {
      defines_.erase(symbol);
    } else if (name == "include") {
      Include(argument, origin, out);
    }
  }

  void Include(const std::string& argument, const Origin& origin,
               std::vector<SourceLine>& out) {
    if (argument.size() < 3 ||
        !((argument.front() == '<' && argument.back() == '>') ||
          (argument.front() == '"' && argument.back() == '"'))) {
      batch_.problems.push_back({origin, "an #include without <name>"});
      return;
    }
    std::string name = argument.substr(1, argument.size() - 2);
    std::vector<std::string> candidates;
    if (name[0] == '/') {
      candidates.push_back(name);
    } else {
      candidates.push_back(FolderOf(origin.file) + "/" + name);
      candidates.push_back(system_folder_ + "/" + name);
    }
    for (const std::string& candidate : candidates) {
      if (fs_.Kind(candidate) != EntryKind::kFile) continue;
      if (std::find(open_.begin(), open_.end(), Normal(candidate)) !=
          open_.end()) {
        // The file would include itself for good: that line is refused.
        batch_.problems.push_back(
            {origin, "an #include of a file that is being read: " + name});
        return;
      }
      if (files_read_ >= kMaxFilesRead) {
        batch_.problems.push_back(
            {origin, "more than " + std::to_string(kMaxFilesRead) +
                         " files to read; not read: " + name});
        batch_.unreadable = true;
        return;
      }
      if (Read(candidate, out)) return;
    }
    batch_.problems.push_back(
        {origin, "cannot read the included file " + name + ": " + why_});
    batch_.unreadable = true;
  }

  FileSystem& fs_;
  std::string system_folder_;
  std::string charset_override_;
  ImportBatch& batch_;
  std::set<std::string> defines_;
  std::set<std::string> easter_names_{"easter"};
  std::set<std::string> paskha_names_{"paskha"};
  std::vector<std::string> open_;  // the files being read, outermost first
  int files_read_ = 0;
  std::string why_;  // why the last Read() failed, in words
};

// Takes a trailing year (", 1943", ", 1757?") off `text`.
// Read from the end by hand, as std::regex overflows the stack on a long
// text.
int TakeTrailingYear(std::string& text) {
  auto blank = [&](std::size_t at) {
    return text[at - 1] == ' ' || text[at - 1] == '\t';
  };
  std::size_t end = text.size();
  while (end > 0 && blank(end)) --end;
  if (end > 0 && text[end - 1] == '?') --end;
  std::size_t digits = end;
  while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') {
    --digits;
  }
  if (digits == end || end - digits > 4) return 0;
  std::size_t comma = digits;
  while (comma > 0 && blank(comma)) --comma;
  if (comma == 0 || text[comma - 1] != ',') return 0;
  int year = std::stoi(text.substr(digits, end - digits));
  if (year == 0) return 0;
  text.erase(comma - 1);
  return year;
}

// An entry being gathered: its date part, head text and continuations.
struct Pending {
  std::string date;
  SourceLine head;
  std::string text;
  std::vector<std::string> continuations;
  bool lost = false;  // characters no rule transliterates were left out
};

class EntryParser {
 public:
  EntryParser(const ImportOptions& options, const Preprocessor& names,
              ImportBatch& batch)
      : options_(options),
        names_(names),
        batch_(batch),
        writer_(batch, options.local) {}

  void Line(const SourceLine& line) {
    if (TrimBlanksAndTabs(line.text).empty()) return;
    if (line.text[0] == '\t') {
      if (!pending_) {
        writer_.Refuse(line.origin,
                       "a continuation line with no entry before it");
        return;
      }
      pending_->continuations.push_back(
          Encode(TrimBlanksAndTabs(line.text), line, pending_->lost));
      return;
    }
    Flush();
    std::size_t tab = line.text.find('\t');
    if (tab == std::string::npos) {
      writer_.Refuse(line.origin, "no tab between the date and the text");
      return;
    }
    const std::string_view text = line.text;
    bool lost = false;
    std::string head =
        Encode(TrimBlanksAndTabs(text.substr(tab + 1)), line, lost);
    pending_ = Pending{std::string(TrimBlanksAndTabs(text.substr(0, tab))),
                       line,
                       std::move(head),
                       {},
                       lost};
  }

  void Flush() {
    if (!pending_) return;
    Pending entry = std::move(*pending_);
    pending_.reset();
    Write(entry);
  }

 private:
  // The text of `line` in the code page, by the character set and the
  // language of its file.
  std::string Encode(std::string_view text, const SourceLine& line,
                     bool& lost) {
    const std::pair<std::string, std::string> key(line.charset, line.language);
    auto found = encoders_.find(key);
    if (found == encoders_.end()) {
      const CodePage& page = CodePageFor(options_.code_page);
      std::unique_ptr<TextEncoder> encoder;
      try {
        encoder =
            std::make_unique<TextEncoder>(page, line.charset, line.language);
      } catch (const std::invalid_argument&) {
        encoder = std::make_unique<TextEncoder>(page, "UTF-8", line.language);
      }
      found = encoders_.emplace(key, std::move(encoder)).first;
    }
    return writer_.Encode(*found->second, BlankControls(text), line.origin,
                          lost);
  }

  void Write(Pending& pending) {
    Entry entry;
    entry.origin = pending.head.origin;
    entry.text = pending.text;
    entry.continuations = pending.continuations;
    entry.lost = pending.lost;
    std::string all = JoinedText(entry);
    entry.kind = options_.kind != 0
                     ? options_.kind
                     : CalendarCategory(pending.head.file_name, all);
    if (entry.kind != 'R' && entry.kind != 'Y') {
      std::string& last =
          entry.continuations.empty() ? entry.text : entry.continuations.back();
      entry.year = TakeTrailingYear(last);
      if (!entry.continuations.empty() && TrimBlanksAndTabs(last).empty()) {
        entry.continuations.pop_back();
      }
    }
    std::string date = pending.date;
    while (!date.empty() && date.back() == '*') date.pop_back();
    date = std::string(TrimBlanksAndTabs(date));
    if (!Date(entry, date)) {
      writer_.Refuse(entry.origin, "a date this program does not read: \"" +
                                       pending.date + "\"");
    }
  }

  // False when the date form is not known. A month (a number or a name)
  // and a day or a weekday rule, as "07/04", "Jul/04", "Jul 04", "04 Jul",
  // "02/MonThird", "May Sun+2", "SunThird Jun"; else a moving date.
  bool Date(const Entry& entry, const std::string& date) {
    std::string first;
    std::string second;
    std::size_t slash = date.find('/');
    std::size_t blank = date.find_first_of(" \t");
    bool month_first = true;
    if (slash != std::string::npos) {
      first = TrimBlanksAndTabs(date.substr(0, slash));
      second = TrimBlanksAndTabs(date.substr(slash + 1));
    } else if (blank != std::string::npos) {
      first = TrimBlanksAndTabs(date.substr(0, blank));
      second = TrimBlanksAndTabs(date.substr(blank));
      // "04 July", "SunThird Jun": the month comes second.
      month_first = MonthNumber(first) != 0;
      if (!month_first) std::swap(first, second);
      if (MonthNumber(first) == 0) return false;
    } else {
      return Moving(entry, date);
    }
    int month = Digits(first) ? ToInt(first) : MonthNumber(first);
    if (month < 1 || month > 12) return false;
    if (Digits(second)) return Fixed(entry, month, ToInt(second));
    auto rule = ParseWeekdayOrdinal(second);
    if (!rule) return false;
    writer_.Weekday(entry, {month, rule->first, rule->second}, options_.year);
    return true;
  }

  static bool Digits(const std::string& text) {
    return !text.empty() && text.size() <= 2 &&
           text.find_first_not_of("0123456789") == std::string::npos;
  }

  bool Fixed(const Entry& entry, int month, int day) {
    if (!ValidDate(month, day)) return false;
    writer_.Fixed(entry, month, day);
    return true;
  }

  bool Moving(const Entry& entry, const std::string& rule) {
    static const std::regex kMoving("([^+-]+)([+-][0-9]{1,3})?");
    std::smatch match;
    // No moving date is this long; std::regex would recurse through it.
    if (rule.size() > kLongestDate) return false;
    if (!std::regex_match(rule, match, kMoving)) return false;
    std::string name = ToLowerAscii(match[1].str());
    int offset = match[2].matched ? std::stoi(match[2].str()) : 0;
    int y = options_.year;
    std::vector<year_month_day> dates;
    static const std::map<std::string, int> kSeasons = {{"marequinox", 0},
                                                        {"junsolstice", 1},
                                                        {"sepequinox", 2},
                                                        {"decsolstice", 3}};
    if (names_.easter_names().count(name)) {
      dates.push_back(Easter(y));
    } else if (names_.paskha_names().count(name)) {
      dates.push_back(OrthodoxEaster(y));
    } else if (name == "chinesenewyear") {
      dates.push_back(ChineseNewYear(y));
    } else if (name == "newmoon" || name == "fullmoon") {
      dates = MoonPhases(y, name == "fullmoon");
    } else if (kSeasons.count(name)) {
      dates.push_back(Season(y, kSeasons.at(name)));
    } else {
      return false;
    }
    for (year_month_day date : dates) {
      year_month_day moved(sys_days(date) + days(offset));
      if (moved.year() != date.year()) continue;
      writer_.Resolved(entry, moved, rule + " in " + std::to_string(y));
    }
    return true;
  }

  const ImportOptions& options_;
  const Preprocessor& names_;
  ImportBatch& batch_;
  EntryWriter writer_;
  std::optional<Pending> pending_;
  // By character set and language.
  std::map<std::pair<std::string, std::string>, std::unique_ptr<TextEncoder>>
      encoders_;
};

}  // namespace

char CalendarCategory(const std::string& file, const std::string& text) {
  std::string name = ToLowerAscii(file);
  auto named = [&](std::initializer_list<const char*> words) {
    for (const char* word : words) {
      if (name.find(word) != std::string::npos) return true;
    }
    return false;
  };
  bool holiday = named({"holiday"});
  bool religious = named({"christian", "judaic", "jewish", "pagan", "orthodox",
                          "islam", "hindu", "religio"});
  if (!holiday && !religious) {
    std::string lower = ToLowerAscii(text);
    if (HasWord(lower, "born")) return 'B';
    for (const char* word :
         {"died", "dies", "killed", "assassinated", "executed"}) {
      if (HasWord(lower, word)) return 'D';
    }
  }
  if (named({"birthday"})) return 'B';
  if (holiday) return 'H';
  if (religious) return 'I';
  return 'S';
}

ImportBatch ImportCalendarFiles(FileSystem& fs,
                                const std::vector<std::string>& paths,
                                const ImportOptions& options,
                                const std::string& system_folder) {
  ImportBatch batch;
  Preprocessor preprocessor(fs, system_folder, options.charset, batch);
  std::vector<SourceLine> lines;
  for (const std::string& path : paths) {
    if (!preprocessor.Read(path, lines)) {
      batch.problems.emplace_back(
          Origin(path, 0), "cannot read the file: " + preprocessor.why());
      batch.unreadable = true;
    }
  }
  EntryParser parser(options, preprocessor, batch);
  for (const SourceLine& line : lines) parser.Line(line);
  parser.Flush();
  return batch;
}

}  // namespace kestovar::data
