/*
 * Checks the text helpers against fixed inputs and exact results. Reading a number skips leading
 * white space, stops at the first character that does not fit and clamps to the int32_t range.
 * Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

TEST(ReadNumberTest, ReadsAsTheProgramDoes) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"0704", 704},
      {"  12", 12},
      {"\t\n 7", 7},
      {"7/4", 7},
      {"-3", -3},
      {"+5", 5},
      {"12abc", 12},
      {"2.5", 2},
      {"3.5", 4},
      {"2.51", 3},
      {"2.49", 2},
      {"-2.5", -2},
      {"-3.5", -4},
      {".5", 0},
      {"1.5", 2},
      {"0.500001", 1},
      {"1 2", 1},
      {"- 3", 0},
      {"9999", 9999},
      {"32768", 32768},
      {"99999999999999", INT32_MAX},
      {"-99999999999999", INT32_MIN},
      {"1e3", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << "case \"" << c.text << "\"";
  }
}

TEST(TextTest, NumbersBlanksAndCase) {
  EXPECT_EQ(FormatNumber(5), " 5");
  EXPECT_EQ(FormatNumber(0), " 0");
  EXPECT_EQ(FormatNumber(-5), "-5");
  // Bytes above 0x7F must come through unchanged in both directions; only the ASCII letters change
  // case.
  EXPECT_EQ(ToUpperAscii("datapath=c:\\bbs \x81\xe9"),
            "DATAPATH=C:\\BBS \x81\xe9");
  EXPECT_EQ(ToLowerAscii("LANG=C.UTF-8 Z@[ \xC9"), "lang=c.utf-8 z@[ \xC9");
  EXPECT_EQ(TrimBlanks("  a b\t "), "a b\t");
  EXPECT_EQ(TrimBlanks("\ta "), "\ta");
  EXPECT_EQ(TrimLeadingBlanks("   "), "");
  EXPECT_EQ(TrimTrailingBlanks("x  "), "x");
  EXPECT_EQ(TrimBlanksAndTabs("\t a\tb \t"), "a\tb");
  EXPECT_EQ(TrimBlanksAndTabs(" \t "), "");
  EXPECT_EQ(TrimBlanksAndTabs("x"), "x");
}

TEST(TextTest, ColumnsOfShortLines) {
  EXPECT_EQ(ColumnAt("B0704", 5), '4');
  EXPECT_EQ(ColumnAt("B0704", 6), '\0');
  // Columns count from 1 and the last argument is a length: 2, 4 means columns 2 to 5. A shorter
  // line gives what it has.
  EXPECT_EQ(Columns("B07041997 x", 2, 4), "0704");
  EXPECT_EQ(Columns("B07", 2, 4), "07");
  EXPECT_EQ(Columns("B", 2, 4), "");
}

}  // namespace
}  // namespace kestovar
