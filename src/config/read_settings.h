// Reading and validating KESTOVAR.CFG.
#ifndef KESTOVAR_CONFIG_READ_SETTINGS_H_
#define KESTOVAR_CONFIG_READ_SETTINGS_H_

#include <string_view>

#include "base/dos_files.h"
#include "base/line_reader.h"
#include "config/settings.h"

namespace kestovar {

enum class SettingsOutcome {
  kValid,        // `settings` is complete and valid
  kFileMissing,  // no KESTOVAR.CFG in the current directory
  kFormatError,  // a path not in drive form, a missing key, no category
};

// Reads KESTOVAR.CFG from the current directory (found through `files`,
// so "kestovar.cfg" also works) into `settings`, which must be empty.
// A file that exists but cannot be read throws Failure (a directory of
// that name: 75).
SettingsOutcome ReadSettings(const DosFiles& files, Settings& settings);

// The work of ReadSettings on lines already open: each line in turn, then
// validation. Throws only what `reader` throws.
SettingsOutcome ParseSettings(LineReader& reader, Settings& settings);

}  // namespace kestovar

#endif  // KESTOVAR_CONFIG_READ_SETTINGS_H_
