#include "bulletin/almanac_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestovar {
namespace {

using S = Category;

TEST(FormatAlmanacEntryTest, PrefixesAndYearTests) {
  struct Case {
    S section;
    const char* entry;
    std::optional<std::string> expected;
  } cases[] = {
      // The year prefix puts the text in column 13.
      {S::kBirths, "B12251642 Isaac Newton", "    In 1642 Isaac Newton"},
      {S::kDeaths, "D12251977 Charlie Chaplin", "    In 1977 Charlie Chaplin"},
      {S::kHolidays, "H12251990 First of its kind",
       "    In 1990 First of its kind"},
      {S::kReligious, "I12250336 First recorded feast",
       "    In 0336 First recorded feast"},
      {S::kEvents, "S12251776 Delaware crossing",
       "    In 1776 Delaware crossing"},
      // Year 0000 or blank.
      {S::kBirths, "B12250000 Somebody unknown",
       "    In 0000 Somebody unknown"},
      {S::kDeaths, "D12250000 Somebody unknown",
       "            Somebody unknown"},
      {S::kDeaths, "D1225     Somebody unknown",
       "            Somebody unknown"},
      {S::kHolidays, "H12250000 Christmas Day", "    Yearly, Christmas Day"},
      {S::kReligious, "I1225     Nativity feast", "    Yearly, Nativity feast"},
      {S::kEvents, "S12250000 Something yearly",
       "    Yearly, Something yearly"},
      // A year like 0.4 reads as 0 after rounding.
      {S::kHolidays, "H12250.4  Rounded to none",
       "    Yearly, Rounded to none"},
      // Reminders: four blanks and the text; the year columns are ignored.
      {S::kReminders, "R12251999 Renew the domain", "    Renew the domain"},
      {S::kReminders, "R1225     Back up the board", "    Back up the board"},
      // Under 15 characters: passed over, in every section.
      {S::kBirths, "B12251642 Abcd", std::nullopt},
      {S::kReminders, "R12251999 Abcd", std::nullopt},
      {S::kEvents, "", std::nullopt},
      // Exactly 15 characters is kept.
      {S::kBirths, "B12251642 Abcde", "    In 1642 Abcde"},
      // Column 10 not a blank: plain text, no prefix. Births keep it as is;
      // the others test its columns 8 to 11 for the year.
      {S::kBirths, " continued text only", " continued text only"},
      {S::kDeaths, " continued text only", " con       text only"},
      {S::kEvents, " continued text only", " conYearly,text only"},
      {S::kEvents, "S122517761Glued text", "S122517761Glued text"},
      {S::kDeaths, " cont 1234567 only", " cont 1234567 only"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAlmanacEntry(c.section, c.entry), c.expected)
        << static_cast<int>(c.section) << " \"" << c.entry << '"';
  }
}

SectionList Events(const std::vector<std::string>& entries) {
  SectionList list(InfoOf(Category::kBirths).capacity);
  for (const std::string& entry : entries) list.AddLine(entry);
  return list;
}

TEST(ListedOldestFirstTest, BackwardOnlyForOldestFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    bool backward;
  } cases[] = {
      {"empty", {}, false},
      {"single event", {"S07041776 One"}, false},
      {"oldest first", {"S07041776 Old", "S07041969 New"}, true},
      {"newest first", {"S07041969 New", "S07041776 Old"}, false},
      {"equal years at both ends",
       {"S07041900 A", "S07041800 B", "S07041900 C"},
       false},
      {"undated entries at the ends are skipped",
       {"S07040000 Yearly", "S07041776 Old", "S07041969 New", " continuation",
        "S0704     blank year"},
       true},
      {"undated in the middle do not matter",
       {"S07041969 New", "S07040000 x", "S07041776 Old"},
       false},
      {"no dated entry: both reads fall back and are equal",
       {"S07040000 a", "S07040000 b"},
       false},
      // With no dated entry the last year is slot 0's value and the first
      // the empty slot's (0): -5 < 0 is false, 0 < 5 is impossible here.
      {"no dated entry, negative in slot 0",
       {"S0704-005 a", "S07040000 b"},
       false},
      {"no dated entry, negative at the end",
       {"S07040000 a", "S0704-005 b"},
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListedOldestFirst(Events(c.entries)), c.backward) << c.name;
  }
}

TEST(ListedOldestFirstTest, FullListReadsTheSpareSlot) {
  SectionList list(InfoOf(Category::kBirths).capacity);
  for (int i = 0; i < InfoOf(Category::kBirths).capacity; ++i) {
    list.AddLine("S07041950 same year");
  }
  EXPECT_FALSE(ListedOldestFirst(list));
  // The entry beyond the capacity lands in the spare slot, read first for
  // the last dated year.
  list.AddLine("S07041999 the newest");
  EXPECT_TRUE(ListedOldestFirst(list));
}

}  // namespace
}  // namespace kestovar
