// The almanac record files: ZENTA.LCL and the month's ZENTA.<MON>.
//
// A record: column 1 the category letter, 2-5 the date MMDD, 6-9 a year
// (or, in an R record, the end date of a range), 10 the day marker, 11 on
// the text.
#ifndef KESTOVAR_ALMANAC_ALMANAC_FILES_H_
#define KESTOVAR_ALMANAC_ALMANAC_FILES_H_

#include <string>
#include <string_view>

#include "almanac/run_state.h"
#include "base/dos_files.h"
#include "calendar/calendar_day.h"
#include "config/settings.h"
#include "console/console.h"

namespace kestovar {

// Reads ZENTA.LCL (any failure there ends that file silently) and then the
// monthly file (a failure throws), reporting them on rows 11 and 13.
void ReadAlmanacFiles(RunState& state, Console& console,
                      const DosFiles& files);

// Reads file `name` into the six lists. Throws Failure.
void ReadAlmanacFile(RunState& state, const DosFiles& files,
                     std::string_view name);

enum class RecordKind { kRejected, kNewEntry, kContinuation };

// The date test and the day-marker test of `line` for `today`. May replace
// column 10 of `line` by a blank.
RecordKind SelectRecord(std::string& line, const CalendarDay& today);

// Stores a selected `line` of kind `kind` in the list its category letter
// selects, or drops it. May replace column 1 of `line`.
void RouteRecord(std::string& line, RecordKind kind, RunState& state);

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_ALMANAC_FILES_H_
