#include "config/read_settings.h"

#include <memory>
#include <string>

#include "base/text.h"

namespace kestovar {
namespace {

// The rules of each key. A line's key form is the line with a to z in capitals
// and blanks removed at both ends. It belongs to DATAPATH=, BBSNAME=,
// CATEGORIES= or OUTFILE= when its key form starts with the key and the line as
// read is longer than the key: so "OUTFILE=" alone is ignored (an earlier value
// stays) while "OUTFILE=   " sets an empty value. Values come from the key
// form, leading blanks removed, except BBSNAME='s, which is the line as read
// after the key with the blanks before it removed (its case and trailing
// blanks kept). OUTFILE='s value splits at its first blank, else its first
// "/", when that is the 2nd character or later: CLS, PAUSE and ENTER
// anywhere after the split (inside longer words too) switch their options
// on, and nothing switches one off. Other lines are ignored.
//
// DRIVE lines give the host directory of a drive letter:
//   DRIVE C=/srv/bbs
// "DRIVE" in any case, at the start of the line (blanks before it allowed),
// then one or more blanks, the letter in any case, optional blanks, "=" and
// the directory, taken from the line as read with blanks removed at both
// ends ("  drive c = /srv/bbs " gives C -> "/srv/bbs"). A later line for
// the same letter wins; an empty directory means the current directory
// again. A line of another form ("DRIVEC=/x", "DRIVE C:=/x") is ignored.

constexpr std::string_view kConfigName = "KESTOVAR.CFG";

constexpr std::string_view kDataPathKey = "DATAPATH=";
constexpr std::string_view kBoardNameKey = "BBSNAME=";
constexpr std::string_view kCategoriesKey = "CATEGORIES=";
constexpr std::string_view kOutputFileKey = "OUTFILE=";
constexpr std::string_view kDriveKey = "DRIVE";

// A line belongs to `key` when its key form starts with the key and the
// line as read is longer than the key, blanks around it included.
bool BelongsTo(std::string_view key_form, std::size_t length_as_read,
               std::string_view key) {
  return key_form.starts_with(key) && length_as_read > key.size();
}

// "X:\" at the start: characters 2 and 3 are a colon and a backslash.
bool InDriveForm(std::string_view path) {
  return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

void SetOutputFile(std::string_view value, Settings& settings) {
  std::size_t separator = value.find(' ');
  if (separator == std::string_view::npos) separator = value.find('/');
  if (separator == std::string_view::npos || separator == 0) {
    settings.output_file = value;
    return;
  }
  settings.output_file = value.substr(0, separator);
  std::string_view options = value.substr(separator);
  // Options are only ever switched on; a word inside a longer one counts.
  if (options.find("CLS") != std::string_view::npos) {
    settings.option_cls = true;
  }
  if (options.find("PAUSE") != std::string_view::npos) {
    settings.option_pause = true;
  }
  if (options.find("ENTER") != std::string_view::npos) {
    settings.option_enter = true;
  }
}

// A DRIVE line: "DRIVE", one or more blanks, a letter, blanks, "=", the
// directory. `key_form` and `as_read` have their leading blanks removed, so
// a position in one is the same position in the other.
void SetDriveRoot(std::string_view key_form, std::string_view as_read,
                  Settings& settings) {
  std::size_t i = kDriveKey.size();
  if (i >= key_form.size() || key_form[i] != ' ') return;
  while (i < key_form.size() && key_form[i] == ' ') ++i;
  if (i >= key_form.size() || key_form[i] < 'A' || key_form[i] > 'Z') return;
  char letter = key_form[i++];
  while (i < key_form.size() && key_form[i] == ' ') ++i;
  if (i >= key_form.size() || key_form[i] != '=') return;
  settings.drive_roots[letter] = TrimBlanks(as_read.substr(i + 1));
}

void ProcessLine(std::string_view line, Settings& settings,
                 std::string& category_text) {
  std::string upper = ToUpperAscii(line);
  std::string_view key_form = TrimBlanks(upper);
  std::size_t length = line.size();

  if (BelongsTo(key_form, length, kDataPathKey)) {
    settings.data_path =
        TrimLeadingBlanks(key_form.substr(kDataPathKey.size()));
  } else if (BelongsTo(key_form, length, kBoardNameKey)) {
    // From the line as read: its own case, and blanks at its end kept.
    std::string_view as_read = TrimLeadingBlanks(line);
    settings.board_name =
        TrimLeadingBlanks(as_read.substr(kBoardNameKey.size()));
  } else if (BelongsTo(key_form, length, kCategoriesKey)) {
    category_text = TrimLeadingBlanks(key_form.substr(kCategoriesKey.size()));
  } else if (BelongsTo(key_form, length, kOutputFileKey)) {
    SetOutputFile(TrimLeadingBlanks(key_form.substr(kOutputFileKey.size())),
                  settings);
  } else if (key_form.starts_with(kDriveKey)) {
    SetDriveRoot(key_form, TrimLeadingBlanks(line), settings);
  }
}

void SetCategories(std::string_view text, CategorySet& categories) {
  for (const CategoryInfo& info : kCategories) {
    if (text.find(info.letter) != std::string_view::npos) {
      categories.Add(info.category);
    }
  }
}

}  // namespace

SettingsOutcome ParseSettings(LineReader& reader, Settings& settings) {
  std::string category_text;
  while (!reader.AtEnd()) {
    ProcessLine(reader.ReadLine(), settings, category_text);
  }

  if (!InDriveForm(settings.data_path)) return SettingsOutcome::kFormatError;
  if (!settings.data_path.ends_with('\\')) settings.data_path += '\\';
  if (!InDriveForm(settings.output_file)) return SettingsOutcome::kFormatError;
  SetCategories(category_text, settings.categories);
  if (!settings.categories.Any()) return SettingsOutcome::kFormatError;
  return SettingsOutcome::kValid;
}

SettingsOutcome ReadSettings(const DosFiles& files, Settings& settings) {
  if (!files.FileExists(kConfigName)) return SettingsOutcome::kFileMissing;
  std::unique_ptr<InputFile> file = files.OpenForReading(kConfigName);
  LineReader reader(*file);
  return ParseSettings(reader, settings);
}

}  // namespace kestovar
