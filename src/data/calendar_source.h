// BSD calendar(1) data files as almanac records.
//
// A file is read as calendar(1) reads it after its preprocessor:
// "#include <name>" or "#include "name"" (the folder of the including file
// first, then the system folder), #define, #undef, #ifdef, #ifndef, #else
// and #endif (so include guards keep a file from being read twice; an
// #include of a file that is being read is refused, and at most 1000
// files are read in all), C
// comments; "LANG=xx_YY.CHARSET" and "CHARSET=..." choose the file's
// character set (UTF-8 otherwise), "Easter=Name" and "Paskha=Name" give
// other names for those days.
//
// An entry is a date, a tab and the text; lines that start with a tab
// continue the entry before them. Dates: "MM/DD", "Mon/DD", "Mon DD",
// "DD Mon" (a "*" after them marks a date that is not fixed and is
// ignored), "MM/WkdOrd", "Mon WkdOrd", "WkdOrd Mon" and "MM/OrdWkd" for a
// weekday of a month (Ord First to Fifth, Last, or +1 to +5 and -1 to -4),
// and the moving dates Easter,
// Paskha, ChineseNewYear, NewMoon, FullMoon, MarEquinox, JunSolstice,
// SepEquinox and DecSolstice, each with an optional +N or -N days. A
// trailing year (", 1943", ", 1757?") goes into the year columns.
//
// Categories, unless --kind gives one: a text with the word "born" is a
// birth (B), one with "died", "dies", "killed", "assassinated" or
// "executed" a death (D); these two rules are not applied in holiday and
// religious files. Otherwise by the file's name: "birthday" B, "holiday"
// H, "christian", "judaic", "jewish", "pagan", "orthodox", "islam",
// "hindu" or "religio" I, anything else S (events in history).
#ifndef KESTOVAR_DATA_CALENDAR_SOURCE_H_
#define KESTOVAR_DATA_CALENDAR_SOURCE_H_

#include <string>
#include <vector>

#include "base/file_system.h"
#include "data/import_options.h"
#include "data/record.h"

namespace kestovar::data {

inline constexpr char kSystemCalendarFolder[] = "/usr/share/calendar";

// Reads each of `paths` (host paths) and the files they include. A file
// that cannot be read sets batch.unreadable and is reported as a problem.
ImportBatch ImportCalendarFiles(FileSystem& fs,
                                const std::vector<std::string>& paths,
                                const ImportOptions& options,
                                const std::string& system_folder);

// The category of an entry by the rules above; `file` is the name of the
// file the entry is in.
char CalendarCategory(const std::string& file, const std::string& text);

}  // namespace kestovar::data

#endif  // KESTOVAR_DATA_CALENDAR_SOURCE_H_
