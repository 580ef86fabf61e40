/*
 * Pins the month file names in both directions, then the letters, dates and day markers the format
 * accepts. The samples sit at the edges of each rule, with a rejected neighbour beside an accepted
 * value.
 */
#include "almanac/record_format.h"

#include <gtest/gtest.h>

#include <set>

namespace kestovar {
namespace {

TEST(RecordFormatTest, FileNamesOfTheMonths) {
  EXPECT_EQ(MonthFileName(1), "ZENTA.JAN");
  EXPECT_EQ(MonthFileName(5), "ZENTA.MAY");
  EXPECT_EQ(MonthFileName(9), "ZENTA.SEP");
  EXPECT_EQ(MonthFileName(12), "ZENTA.DEC");
  // Twelve different names matter because the reverse lookup returns the first month whose name
  // matches.
  std::set<std::string> names;
  for (int month = 1; month <= 12; ++month) {
    names.insert(MonthFileName(month));
    EXPECT_EQ(MonthOfFileName(MonthFileName(month)), month);
  }
  EXPECT_EQ(names.size(), 12u);
  // Near misses: the match is exact, so lower case, a letter too few and the full month name all
  // give 0.
  for (const char* other : {"ZENTA.LCL", "ZENTA.BIR", "zenta.jan", "ZENTA.JA",
                            "ZENTA.JANUARY", "JAN", ""}) {
    EXPECT_EQ(MonthOfFileName(other), 0) << other;
  }
}

TEST(RecordFormatTest, LettersAndDates) {
  EXPECT_EQ(RecordCategory('Y'), Category::kReminders);
  EXPECT_EQ(RecordCategory('R'), Category::kReminders);
  EXPECT_EQ(RecordCategory('S'), Category::kEvents);
  EXPECT_EQ(RecordCategory('U'), std::nullopt);
  EXPECT_EQ(RecordCategory('b'), std::nullopt);
  struct Case {
    int month, day;
    bool whole_month, valid;
  };
  // Day 0 passes only with whole_month, while -1 fails even then.
  for (const Case& c : {Case{2, 29, false, true}, Case{2, 30, false, false},
                        Case{4, 31, false, false}, Case{12, 31, false, true},
                        Case{13, 1, false, false}, Case{0, 1, false, false},
                        Case{7, 0, false, false}, Case{7, 0, true, true},
                        Case{7, -1, true, false}}) {
    EXPECT_EQ(ValidDate(c.month, c.day, c.whole_month), c.valid)
        << c.month << "/" << c.day;
  }
  for (char c : {' ', '1', '7', 'C'}) EXPECT_TRUE(IsDayMarker(c)) << c;
  for (char c : {'0', '8', 'c', 'X'}) EXPECT_FALSE(IsDayMarker(c)) << c;
}

}  // namespace
}  // namespace kestovar
