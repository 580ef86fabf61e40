// The reader of the almanac record files: the operator's own ZENTA.LCL
// and the month's ZENTA.<MON> (ZENTA.JAN to ZENTA.DEC) in the data
// directory, whose records are as record_format.h describes them.
//
// Records for the run date are stored, in file order, in the list of the
// category of their letter (Y records go to the reminders). Lines are
// streamed; nothing is kept of a line that is not stored.
#ifndef KESTOVAR_ALMANAC_ALMANAC_FILES_H_
#define KESTOVAR_ALMANAC_ALMANAC_FILES_H_

#include <optional>
#include <string>
#include <string_view>

#include "almanac/almanac_lists.h"
#include "almanac/read_progress.h"
#include "almanac/record_format.h"
#include "base/dos_files.h"
#include "calendar/calendar_day.h"
#include "config/settings.h"

namespace kestovar {

// The whole almanac step: ZENTA.LCL, then the month's file (ZENTA.JUL in
// July), both in settings.data_path, each reported before it is read or
// reported missing (a missing monthly file also as NeededFileMissing). Any
// Failure or allocation failure with ZENTA.LCL ends that file, keeping
// what was stored, and is passed to progress.FailureTrapped. A failure
// with the monthly file throws Failure; what was stored before it stays in
// `lists`.
void ReadAlmanacFiles(const Settings& settings, const CalendarDay& today,
                      const DosFiles& files, ReadProgress& progress,
                      AlmanacLists& lists);

// Reads the record file `name` to its end, storing the records of the
// chosen categories for `today` in `lists`. Throws Failure; the file is
// closed however this returns.
void ReadRecordFile(const std::string& name, const CategorySet& chosen,
                    const CalendarDay& today, const DosFiles& files,
                    AlmanacLists& lists);

enum class RecordKind { kRejected, kNewEntry, kContinuation };

// The date test and the day-marker test of `line` for `today`.
//
// Date test: an R record passes on every day of its month when columns 4-5
// are "00"; when columns 6-9 hold an end from 1 to 1231 it passes from its
// start (columns 2-5) to its end, both included, and is rejected before
// its start; otherwise (end 0 or above 1231, or an end before today) it
// passes on its exact date. Every other record passes when columns 2-5 are
// today's date_key exactly. Both R fields are read with ReadNumber, so
// digits after blanks count, the first blank, letter or second sign
// after them ends the number, and a field without digits reads as 0.
//
// Day-marker test, for a line that passed: column 10 blank or today's
// weekday_digit gives a new entry, "C" a continuation; anything else, or a
// line without a column 10, is rejected.
RecordKind SelectRecord(std::string_view line, const CalendarDay& today);

// The date test alone, as above.
bool PassesDateTest(std::string_view line, const CalendarDay& today);

// Stores `line`, selected as `kind`, in the list of its category letter
// when that category is chosen, or drops it. With R chosen, a reminder or
// special event containing "ZENTA" is dropped, and a Y record with blank
// columns 6-9 is taken as an R record. A new entry is the whole line with
// column 10 made blank (and "R" in column 1 for a Y record); a
// continuation appends a blank and column 11 on to the list's last entry.
// A kRejected line, a U record and a letter of no category are ignored.
void RouteRecord(std::string_view line, RecordKind kind,
                 const CategorySet& chosen, AlmanacLists& lists);

// The category whose list RouteRecord stores a selected `line` in, or
// nullopt when it drops the line.
std::optional<Category> RouteOf(std::string_view line,
                                const CategorySet& chosen);

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_ALMANAC_FILES_H_
