// How an almanac entry becomes a bulletin text, and the order in which a
// section's entries are written.
//
// An entry is a record line: column 1 the category letter, 2 to 5 the
// month and day, 6 to 9 the year, 10 a blank, 11 on the text. An entry
// whose column 10 is not a blank (text continued with no record before
// it) is taken as plain text.
#ifndef KESTOVAR_BULLETIN_ALMANAC_ENTRY_H_
#define KESTOVAR_BULLETIN_ALMANAC_ENTRY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "almanac/section_list.h"

namespace kestovar {

enum class AlmanacSection {
  kBirths,
  kDeaths,
  kHolidays,
  kReligious,
  kEvents,
  kReminders,
};

// Entries shorter than this are passed over.
inline constexpr std::size_t kShortestEntry = 15;

// The text handed to WriteWrapped for `entry`, or nullopt when the entry
// is passed over:
//  - reminders: four blanks and the entry from column 11 on;
//  - the others: "    In " and the entry from column 6 on when column 10 is
//    a blank (the year then stands in columns 8 to 11 and the text starts
//    in column 13), else the entry as it is; then, when columns 8 to 11
//    read as the number 0, columns 5 to 11 become seven blanks (deaths) or
//    "Yearly," (holidays, religious and special events). Births keep any
//    year, 0000 included.
std::optional<std::string> FormatAlmanacEntry(AlmanacSection section,
                                              std::string_view entry);

// True when the sections are to be written from their last slot to their
// first: when the special events hold at least two entries and the first
// dated year among them is earlier than the last dated one (a list read
// oldest first). The dated year of a slot is columns 6 to 9 read as a
// number; the first is the first slot from 0 up with a year above 0 (the
// slot at the count when none), the last the first from the count down
// (slot 0 when none).
bool DecideEntryOrder(const SectionList& specialEvents);

}  // namespace kestovar

#endif  // KESTOVAR_BULLETIN_ALMANAC_ENTRY_H_
