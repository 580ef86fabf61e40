// Reading and validating KESTOVAR.CFG.
//
// Each line is looked at by itself; a later line for the same key wins.
// A line's key form is the line with a to z in capitals and blanks removed
// at both ends. It belongs to DATAPATH=, BBSNAME=, CATEGORIES= or OUTFILE=
// when its key form starts with the key and the line as read is longer
// than the key: so "OUTFILE=" alone is ignored (an earlier value stays)
// while "OUTFILE=   " sets an empty value. Values come from the key form,
// leading blanks removed, except BBSNAME='s, which is the line as read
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
