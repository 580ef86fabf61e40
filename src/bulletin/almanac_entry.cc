/*
 * Turns a record line into bulletin text and works out from the special events' years which way
 * sections are written. Both parts pick the year out by column and read it as a number, so a blank
 * year counts as 0.
 */
#include "bulletin/almanac_entry.h"

#include "base/text.h"

namespace kestovar {
namespace {

int32_t YearOf(std::string_view entry) {
  return ReadNumber(Columns(entry, 6, 4));
}

}  // namespace

std::optional<std::string> FormatAlmanacEntry(Category category,
                                              std::string_view entry) {
  if (entry.size() < kShortestEntry) return std::nullopt;
  const EntryFormat format = InfoOf(category).format;
  if (format == EntryFormat::kReminder) {
    return "    " + std::string(Columns(entry, 11, entry.size()));
  }
  std::string line;
  if (ColumnAt(entry, 10) == ' ') {
    line = "    In ";
    line += Columns(entry, 6, entry.size());
  } else {
    line = entry;
  }
  if (format != EntryFormat::kYearBlanked && format != EntryFormat::kYearly) {
    return line;
  }
  // Every line is at least 15 characters long here, so columns 5 to 11
  // are all there.
  if (ReadNumber(Columns(line, 8, 4)) == 0) {
    // Both replacements are seven characters, like the "In 0000" they cover, so the text still
    // starts in column 13.
    line.replace(4, 7,
                 format == EntryFormat::kYearBlanked ? "       " : "Yearly,");
  }
  return line;
}

bool ListedOldestFirst(const SectionList& special_events) {
  const int count = special_events.count();
  if (count < 2) return false;

  int32_t last = YearOf(special_events.slot(0));
  // Begins at count, not count - 1: once a list is full, that slot can hold the entry added beyond
  // the capacity.
  for (int i = count; i >= 0; --i) {
    if (int32_t year = YearOf(special_events.slot(i)); year > 0) {
      last = year;
      break;
    }
  }
  int32_t first = YearOf(special_events.slot(count));
  for (int i = 0; i <= count; ++i) {
    if (int32_t year = YearOf(special_events.slot(i)); year > 0) {
      first = year;
      break;
    }
  }
  return first < last;
}

}  // namespace kestovar
