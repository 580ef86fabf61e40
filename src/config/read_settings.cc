#include "config/read_settings.h"

#include <memory>
#include <string>

#include "base/text.h"

namespace kestovar {
namespace {

constexpr std::string_view kConfigName = "KESTOVAR.CFG";

constexpr std::string_view kDataPathKey = "DATAPATH=";
constexpr std::string_view kBoardNameKey = "BBSNAME=";
constexpr std::string_view kCategoriesKey = "CATEGORIES=";
constexpr std::string_view kOutputFileKey = "OUTFILE=";
constexpr std::string_view kDriveKey = "DRIVE";

// A line belongs to `key` when its key form starts with the key and the
// line as read is longer than the key, blanks around it included.
bool BelongsTo(std::string_view keyForm, std::size_t lengthAsRead,
               std::string_view key) {
  return keyForm.starts_with(key) && lengthAsRead > key.size();
}

// "X:\" at the start: characters 2 and 3 are a colon and a backslash.
bool InDriveForm(std::string_view path) {
  return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

void SetOutputFile(std::string_view value, Settings& settings) {
  std::size_t separator = value.find(' ');
  if (separator == std::string_view::npos) separator = value.find('/');
  if (separator == std::string_view::npos || separator == 0) {
    settings.outputFile = value;
    return;
  }
  settings.outputFile = value.substr(0, separator);
  std::string_view options = value.substr(separator);
  // Options are only ever switched on; a word inside a longer one counts.
  if (options.find("CLS") != std::string_view::npos) {
    settings.optionCls = true;
  }
  if (options.find("PAUSE") != std::string_view::npos) {
    settings.optionPause = true;
  }
  if (options.find("ENTER") != std::string_view::npos) {
    settings.optionEnter = true;
  }
}

// A DRIVE line: "DRIVE", one or more blanks, a letter, blanks, "=", the
// directory. `keyForm` and `asRead` have their leading blanks removed, so
// a position in one is the same position in the other.
void SetDriveRoot(std::string_view keyForm, std::string_view asRead,
                  Settings& settings) {
  std::size_t i = kDriveKey.size();
  if (i >= keyForm.size() || keyForm[i] != ' ') return;
  while (i < keyForm.size() && keyForm[i] == ' ') ++i;
  if (i >= keyForm.size() || keyForm[i] < 'A' || keyForm[i] > 'Z') return;
  char letter = keyForm[i++];
  while (i < keyForm.size() && keyForm[i] == ' ') ++i;
  if (i >= keyForm.size() || keyForm[i] != '=') return;
  settings.driveRoots[letter] = TrimBlanks(asRead.substr(i + 1));
}

void ProcessLine(std::string_view line, Settings& settings,
                 std::string& categoryText) {
  std::string upper = ToUpperAscii(line);
  std::string_view keyForm = TrimBlanks(upper);
  std::size_t length = line.size();

  if (BelongsTo(keyForm, length, kDataPathKey)) {
    settings.dataPath = TrimLeadingBlanks(keyForm.substr(kDataPathKey.size()));
  } else if (BelongsTo(keyForm, length, kBoardNameKey)) {
    // From the line as read: its own case, and blanks at its end kept.
    std::string_view asRead = TrimLeadingBlanks(line);
    settings.boardName = TrimLeadingBlanks(asRead.substr(kBoardNameKey.size()));
  } else if (BelongsTo(keyForm, length, kCategoriesKey)) {
    categoryText = TrimLeadingBlanks(keyForm.substr(kCategoriesKey.size()));
  } else if (BelongsTo(keyForm, length, kOutputFileKey)) {
    SetOutputFile(TrimLeadingBlanks(keyForm.substr(kOutputFileKey.size())),
                  settings);
  } else if (keyForm.starts_with(kDriveKey)) {
    SetDriveRoot(keyForm, TrimLeadingBlanks(line), settings);
  }
}

void SetCategories(std::string_view text, CategoryFlags& flags) {
  auto has = [text](char letter) {
    return text.find(letter) != std::string_view::npos;
  };
  flags.births = has('B');
  flags.deaths = has('D');
  flags.holidays = has('H');
  flags.religious = has('I');
  flags.reminders = has('R');
  flags.events = has('S');
  flags.users = has('U');
}

}  // namespace

SettingsOutcome ParseSettings(LineReader& reader, Settings& settings) {
  std::string categoryText;
  while (!reader.AtEnd()) {
    ProcessLine(reader.ReadLine(), settings, categoryText);
  }

  if (!InDriveForm(settings.dataPath)) return SettingsOutcome::kFormatError;
  if (!settings.dataPath.ends_with('\\')) settings.dataPath += '\\';
  if (!InDriveForm(settings.outputFile)) return SettingsOutcome::kFormatError;
  SetCategories(categoryText, settings.categories);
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
