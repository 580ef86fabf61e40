#include "bulletin/almanac_entry.h"

#include "base/text.h"

namespace kestovar {
namespace {

int32_t YearOf(std::string_view entry) {
  return ReadNumber(Columns(entry, 6, 4));
}

}  // namespace

std::optional<std::string> FormatAlmanacEntry(AlmanacSection section,
                                              std::string_view entry) {
  if (entry.size() < kShortestEntry) return std::nullopt;
  if (section == AlmanacSection::kReminders) {
    return "    " + std::string(Columns(entry, 11, entry.size()));
  }
  std::string line;
  if (ColumnAt(entry, 10) == ' ') {
    line = "    In ";
    line += Columns(entry, 6, entry.size());
  } else {
    line = entry;
  }
  if (section == AlmanacSection::kBirths) return line;
  // Every line is at least 15 characters long here, so columns 5 to 11
  // are all there.
  if (ReadNumber(Columns(line, 8, 4)) == 0) {
    line.replace(4, 7,
                 section == AlmanacSection::kDeaths ? "       " : "Yearly,");
  }
  return line;
}

bool DecideEntryOrder(const SectionList& specialEvents) {
  const int count = specialEvents.count();
  if (count < 2) return false;

  int32_t last = YearOf(specialEvents.slot(0));
  for (int i = count; i >= 0; --i) {
    if (int32_t year = YearOf(specialEvents.slot(i)); year > 0) {
      last = year;
      break;
    }
  }
  int32_t first = YearOf(specialEvents.slot(count));
  for (int i = 0; i <= count; ++i) {
    if (int32_t year = YearOf(specialEvents.slot(i)); year > 0) {
      first = year;
      break;
    }
  }
  return first < last;
}

}  // namespace kestovar
