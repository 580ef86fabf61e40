// iCalendar files (RFC 5545, read with libical) as reminders.
//
// Each VEVENT becomes records of kind R (or --kind) in ZENTA.LCL, with
// its SUMMARY as the text: a one-day event a record for its date, a
// multi-day event an R record with the range (the end of an all-day
// event is the day before DTEND); a yearly rule by month and day, or by
// the nth weekday of a month, the lasting form of that rule (see
// EntryWriter); any other repetition each of its days in --year. Dates
// are those of the event's own zone. An event with a RECURRENCE-ID
// replaces that occurrence of the series of its UID; a cancelled event
// is refused. The rules of one file may have libical go through at most
// options.repetition_budget occurrences (a rule by the second, a huge
// COUNT from long ago); an event past that is refused.
#ifndef KESTOVAR_DATA_ICS_SOURCE_H_
#define KESTOVAR_DATA_ICS_SOURCE_H_

#include <string>
#include <string_view>

#include "data/import_options.h"
#include "data/record.h"

namespace kestovar::data {

ImportBatch ImportIcs(std::string_view text, const std::string& file_name,
                      const ImportOptions& options);

}  // namespace kestovar::data

#endif  // KESTOVAR_DATA_ICS_SOURCE_H_
