// ParseSettings on any bytes: either a valid configuration or a format
// error, never a crash. A valid one has both paths in drive form, in
// capitals, the data path ending with a backslash, the output name without
// blanks, and a category. Turning the file into capitals changes only the
// board name and the DRIVE directories.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/line_reader.h"
#include "base/text.h"
#include "config/read_settings.h"
#include "fuzz/fuzz_files.h"

namespace {

using kestovar::LineReader;
using kestovar::Settings;
using kestovar::SettingsOutcome;
using kestovar::fuzz::Broken;

SettingsOutcome Parse(std::string_view file, Settings& settings) {
  kestovar::fuzz::BytesInput input(file, 97);
  LineReader reader(input);
  return kestovar::ParseSettings(reader, settings);
}

bool InDriveForm(const std::string& name) {
  return name.size() >= 3 && name[1] == ':' && name[2] == '\\';
}

bool HasSmallLetter(const std::string& text) {
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

void CheckValid(const Settings& settings) {
  if (!InDriveForm(settings.dataPath)) {
    Broken("dataPath not in drive form", settings.dataPath);
  }
  if (settings.dataPath.back() != '\\') {
    Broken("dataPath does not end with a backslash", settings.dataPath);
  }
  if (!InDriveForm(settings.outputFile)) {
    Broken("outputFile not in drive form", settings.outputFile);
  }
  if (HasSmallLetter(settings.dataPath) ||
      HasSmallLetter(settings.outputFile)) {
    Broken("a path holds a small letter",
           settings.dataPath + "|" + settings.outputFile);
  }
  if (settings.outputFile.find(' ') != std::string::npos) {
    Broken("outputFile holds a blank", settings.outputFile);
  }
  if (!settings.categories.Any()) Broken("valid without a category");
}

bool SameCategories(const kestovar::CategoryFlags& a,
                    const kestovar::CategoryFlags& b) {
  return a.births == b.births && a.deaths == b.deaths &&
         a.holidays == b.holidays && a.religious == b.religious &&
         a.reminders == b.reminders && a.events == b.events &&
         a.users == b.users;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  Settings settings;
  SettingsOutcome outcome = Parse(file, settings);
  if (outcome == SettingsOutcome::kValid) {
    CheckValid(settings);
  } else if (outcome != SettingsOutcome::kFormatError) {
    Broken("ParseSettings gave an outcome other than valid or format error");
  }

  Settings upper;
  SettingsOutcome upperOutcome = Parse(kestovar::ToUpperAscii(file), upper);
  if (upperOutcome != outcome) Broken("capitals changed the outcome");
  if (upper.dataPath != settings.dataPath ||
      upper.outputFile != settings.outputFile ||
      upper.optionCls != settings.optionCls ||
      upper.optionPause != settings.optionPause ||
      upper.optionEnter != settings.optionEnter ||
      !SameCategories(upper.categories, settings.categories)) {
    Broken("capitals changed a value other than the board name",
           settings.dataPath + "|" + settings.outputFile);
  }
  if (upper.boardName != kestovar::ToUpperAscii(settings.boardName)) {
    Broken("the board name is not the line's own text", settings.boardName);
  }
  if (upper.driveRoots.size() != settings.driveRoots.size()) {
    Broken("capitals changed the DRIVE letters");
  }
  return 0;
}
