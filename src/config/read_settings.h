// Reading and validating KESTOVAR.CFG.
//
// Each line is looked at by itself and a later line for the same key wins.
// DATAPATH=, BBSNAME=, CATEGORIES=, OUTFILE= and "DRIVE X=" lines are
// recognised in any case, indented or not; other lines are ignored. Values
// are taken in capitals, except the board name and a drive's directory,
// which keep the line's own text. The rules for each key are in
// read_settings.cc.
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
// validation: data_path and output_file must have ":\" as their
// characters 2 and 3 (data_path then gets a "\" at its end when it has
// none), and the letter of a category (kCategories) must occur in the
// CATEGORIES= value.
// Throws only what `reader` throws.
SettingsOutcome ParseSettings(LineReader& reader, Settings& settings);

}  // namespace kestovar

#endif  // KESTOVAR_CONFIG_READ_SETTINGS_H_
