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

#include "almanac/record_format.h"
#include "almanac/section_list.h"
#include "config/category.h"

namespace kestovar {

// The text handed to WriteWrapped for `entry` of an almanac category, or
// nullopt when the entry is passed over (shorter than kShortestEntry). By the
// category's EntryFormat:
//  - kReminder: four blanks and the entry from column 11 on;
//  - the others: "    In " and the entry from column 6 on when column 10 is
//    a blank (the year then stands in columns 8 to 11 and the text starts
//    in column 13), else the entry as it is; then, when columns 8 to 11
//    read as the number 0, columns 5 to 11 become seven blanks
//    (kYearBlanked) or "Yearly," (kYearly). kYearKept keeps any year.
std::optional<std::string> FormatAlmanacEntry(Category category,
                                              std::string_view entry);

// True when the special events were listed oldest first, and so every
// section is written from its last slot to its first: when they hold at
// least two entries and the first dated year among them is earlier than
// the last dated one. The dated year of a slot is columns 6 to 9 read as
// a number; the first is the first slot from 0 up with a year above 0 (the
// slot at the count when none), the last the first from the count down
// (slot 0 when none).
bool ListedOldestFirst(const SectionList& special_events);

}  // namespace kestovar

#endif  // KESTOVAR_BULLETIN_ALMANAC_ENTRY_H_
