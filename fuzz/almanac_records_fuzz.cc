// SelectRecord and RouteRecord over every line of any file, for 4 July
// (a Thursday, weekday digit 5).
//
// Input: byte 0 chooses the categories (bit n: the n-th almanac category
// of the table, B, D, H, I, S, R);
// the rest is the file. Checked for every line: a line is taken exactly
// when the tests allow it, a list grows by at most one entry per line and
// never beyond its capacity; at the end, every entry has its list's
// letter and a blank day marker, and with R chosen no reminder or special
// event names ZENTA.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "almanac/almanac_files.h"
#include "almanac/almanac_lists.h"
#include "base/line_reader.h"
#include "fuzz/broken.h"
#include "testing/string_files.h"

namespace {

using kestovar::AlmanacLists;
using kestovar::CalendarDay;
using kestovar::Category;
using kestovar::CategoryInfo;
using kestovar::CategorySet;
using kestovar::kAlmanacCategoryCount;
using kestovar::kCategories;
using kestovar::RecordKind;
using kestovar::SectionList;
using kestovar::fuzz::Broken;

CalendarDay FourthOfJuly() { return kestovar::ComputeCalendarDay(2024, 7, 4); }

void CheckSelection(std::string_view line, RecordKind kind) {
  bool exact = line.size() >= 5 && line.substr(1, 4) == "0704";
  char marker = line.size() >= 10 ? line[9] : '\0';
  bool marker_taken = marker == ' ' || marker == '5' || marker == 'C';
  if (kind != RecordKind::kRejected) {
    if (line.size() < 10) Broken("a line shorter than ten taken", line);
    if (line[0] != 'R' && !exact) Broken("a line of another date taken", line);
    if (!marker_taken) Broken("a line with another day marker taken", line);
    if ((kind == RecordKind::kContinuation) != (marker == 'C')) {
      Broken("a continuation without C, or C as a new entry", line);
    }
  } else if (exact && marker_taken) {
    Broken("a line of today with a good day marker rejected", line);
  }
}

void CheckEntries(const CategorySet& chosen, const AlmanacLists& lists) {
  const bool reminders = chosen.Has(Category::kReminders);
  for (int c = 0; c < kAlmanacCategoryCount; ++c) {
    const CategoryInfo& section = kCategories[c];
    const SectionList& list = lists[section.category];
    // The slot at the count is empty unless a line past the capacity was
    // stored there; with exactly `capacity` entries it is still empty.
    const bool spare_written = !list.slot(list.count()).empty();
    if (list.count() < list.capacity() && spare_written) {
      Broken("the slot after the last entry is not empty");
    }
    const int last = spare_written ? list.count() : list.count() - 1;
    for (int i = 0; i <= last; ++i) {
      const std::string& entry = list.slot(i);
      if (i == 0 && !entry.empty() && entry[0] == ' ') continue;
      if (entry.empty() || entry[0] != section.letter) {
        Broken("an entry in the wrong list", entry);
      }
      if (entry.size() < 10 || entry[9] != ' ') {
        Broken("an entry without a blank day marker", entry);
      }
      if (reminders &&
          (section.category == Category::kReminders ||
           section.category == Category::kEvents) &&
          entry.find("ZENTA") != std::string::npos) {
        Broken("an entry naming ZENTA kept", entry);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  CategorySet chosen;
  for (int c = 0; c < kAlmanacCategoryCount; ++c) {
    if (data[0] & (1 << c)) chosen.Add(kCategories[c].category);
  }
  AlmanacLists lists;
  const CalendarDay today = FourthOfJuly();

  std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  kestovar::ChunkedInput input(std::string(file), 61);
  kestovar::LineReader reader(input);
  while (!reader.AtEnd()) {
    std::string line(reader.ReadLine());
    RecordKind kind = kestovar::SelectRecord(line, today);
    CheckSelection(line, kind);
    if (kind == RecordKind::kRejected) continue;
    const int before = lists.TotalCount();
    kestovar::RouteRecord(line, kind, chosen, lists);
    const int after = lists.TotalCount();
    for (int c = 0; c < kAlmanacCategoryCount; ++c) {
      const SectionList& list = lists[kCategories[c].category];
      if (list.count() > list.capacity()) {
        Broken("a count above the capacity", line);
      }
    }
    if (after < before || after > before + 1) {
      Broken("a line changed the counts by more than one", line);
    }
  }
  CheckEntries(chosen, lists);
  return 0;
}
