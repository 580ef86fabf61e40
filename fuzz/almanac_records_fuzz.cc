// SelectRecord and RouteRecord over every line of any file, for 4 July
// (a Thursday, weekday digit 5).
//
// Input: byte 0 chooses the categories (bits 0 to 5: B, D, H, I, R, S);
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
#include "almanac/run_state.h"
#include "base/line_reader.h"
#include "fuzz/fuzz_files.h"

namespace {

using kestovar::CalendarDay;
using kestovar::RecordKind;
using kestovar::RunState;
using kestovar::SectionList;
using kestovar::fuzz::Broken;

CalendarDay FourthOfJuly() { return kestovar::ComputeCalendarDay(2024, 7, 4); }

struct Section {
  const SectionList* list;
  char letter;
};

std::array<Section, 6> Sections(const RunState& state) {
  return {{{&state.birthdayList, 'B'},
           {&state.deathList, 'D'},
           {&state.holidayList, 'H'},
           {&state.religiousEventList, 'I'},
           {&state.reminderList, 'R'},
           {&state.specialEventList, 'S'}}};
}

void CheckSelection(std::string_view line, RecordKind kind) {
  bool exact = line.size() >= 5 && line.substr(1, 4) == "0704";
  char marker = line.size() >= 10 ? line[9] : '\0';
  bool markerTaken = marker == ' ' || marker == '5' || marker == 'C';
  if (kind != RecordKind::kRejected) {
    if (line.size() < 10) Broken("a line shorter than ten taken", line);
    if (line[0] != 'R' && !exact) Broken("a line of another date taken", line);
    if (!markerTaken) Broken("a line with another day marker taken", line);
    if ((kind == RecordKind::kContinuation) != (marker == 'C')) {
      Broken("a continuation without C, or C as a new entry", line);
    }
  } else if (exact && markerTaken) {
    Broken("a line of today with a good day marker rejected", line);
  }
}

void CheckEntries(const RunState& state) {
  bool reminders = state.settings.categories.reminders;
  for (const Section& section : Sections(state)) {
    const SectionList& list = *section.list;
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
      if (reminders && (section.letter == 'R' || section.letter == 'S') &&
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
  RunState state;
  kestovar::CategoryFlags& wanted = state.settings.categories;
  wanted.births = data[0] & 1;
  wanted.deaths = data[0] & 2;
  wanted.holidays = data[0] & 4;
  wanted.religious = data[0] & 8;
  wanted.reminders = data[0] & 16;
  wanted.events = data[0] & 32;
  state.run_dates.run_day = FourthOfJuly();
  const CalendarDay& today = state.run_dates.run_day;

  std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  kestovar::fuzz::BytesInput input(file, 61);
  kestovar::LineReader reader(input);
  while (!reader.AtEnd()) {
    std::string line(reader.ReadLine());
    RecordKind kind = kestovar::SelectRecord(line, today);
    CheckSelection(line, kind);
    if (kind == RecordKind::kRejected) continue;
    int before = 0;
    for (const Section& section : Sections(state)) {
      before += section.list->count();
    }
    kestovar::RouteRecord(line, kind, state);
    int after = 0;
    for (const Section& section : Sections(state)) {
      if (section.list->count() > section.list->capacity()) {
        Broken("a count above the capacity", line);
      }
      after += section.list->count();
    }
    if (after < before || after > before + 1) {
      Broken("a line changed the counts by more than one", line);
    }
  }
  CheckEntries(state);
  return 0;
}
