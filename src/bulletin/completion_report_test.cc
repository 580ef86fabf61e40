/*
 * Runs the completion report on a console over an in-memory terminal and compares whole rows of
 * the console's grid. Tests fill the lists in state as needed, call ShowCompletionReport and read
 * the rows back, with Centred building the expected 80 columns. Clock and keyboard are fakes, so
 * the closing wait is measured on the fake clock.
 */
#include "bulletin/completion_report.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fakes.h"
#include "testing/memory_terminal.h"

namespace kestovar {
namespace {

// The text is the same for every entry because the report uses only the lists' counts.
void AddEntries(SectionList& list, int count) {
  for (int i = 0; i < count; ++i) list.AddLine("X01011900 some entry text");
}

class CompletionReportTest : public ::testing::Test {
 protected:
  CompletionReportTest() {
    console.SetColours(15, 0);
    state.settings.outputFile = "C:\\BBS\\DISP\\FACTS.BBS";
  }

  // Row `row` as MessageLine centres `text` on an empty row.
  static std::string Centred(const std::string& text) {
    // A text of 20 characters starts at index 40 - 10 - 1 = 29. The text must have at most 79
    // characters; at 80 the unsigned index would wrap below 0.
    std::string row(80, ' ');
    row.replace(40 - text.size() / 2 - 1, text.size(), text);
    return row;
  }

  // The console is built from the three fakes, so they must be declared before it.
  MemoryTerminal terminal{{25, true}};
  FakeClock clock;
  FakeKeyboard keys;
  Console console{terminal, clock, keys};
  RunState state;
};

TEST_F(CompletionReportTest, MixedCountsAndTheirEndings) {
  // One user yesterday and one tomorrow add up to the 2 on row 20.
  AddEntries(state.userBirthdaysYesterday, 1);
  AddEntries(state.userBirthdaysTomorrow, 1);
  AddEntries(state.birthdayList, 5);
  AddEntries(state.deathList, 1);
  AddEntries(state.religiousEventList, 3);
  AddEntries(state.specialEventList, 12);
  AddEntries(state.reminderList, 1);
  ShowCompletionReport(state, console);

  EXPECT_EQ(console.grid().Text(18),
            Centred(" Output file is set to C:\\BBS\\DISP\\FACTS.BBS"));
  EXPECT_EQ(console.grid().Text(20),
            Centred("There are 2 users' birthdays, 5 birthdays, 1 death,  0 "
                    "holidays, "));
  EXPECT_EQ(console.grid().Text(21),
            Centred(" 3 religious events, 12 special events, and 1 reminder "
                    "included."));
}

TEST_F(CompletionReportTest, AllZerosTakeThePlural) {
  ShowCompletionReport(state, console);
  EXPECT_EQ(console.grid().Text(20),
            Centred("There are 0 users' birthdays, 0 birthdays, 0 deaths,  0 "
                    "holidays, "));
  EXPECT_EQ(console.grid().Text(21),
            Centred(" 0 religious events, 0 special events, and 0 reminders "
                    "included."));
}

TEST_F(CompletionReportTest, ExactlyOneTakesNoEnding) {
  // With a count of 1 only the noun changes; "There are" is fixed text.
  AddEntries(state.userBirthdaysToday, 1);
  AddEntries(state.holidayList, 1);
  AddEntries(state.religiousEventList, 1);
  AddEntries(state.specialEventList, 1);
  ShowCompletionReport(state, console);
  EXPECT_EQ(console.grid().Text(20),
            Centred("There are 1 users' birthday, 0 birthdays, 0 deaths,  1 "
                    "holiday, "));
  EXPECT_EQ(console.grid().Text(21),
            Centred(" 1 religious event, 1 special event, and 0 reminders "
                    "included."));
}

TEST_F(CompletionReportTest, CountsAreFillCountsOfFullLists) {
  // Lines added to a full list do not raise its count: 200 births count as 150 and 90 users as 80.
  AddEntries(state.birthdayList, 200);
  AddEntries(state.userBirthdaysToday, 90);
  ShowCompletionReport(state, console);
  EXPECT_NE(console.grid().Text(20).find("There are 80 users' birthdays, 150 "
                                         "birthdays,"),
            std::string::npos);
}

TEST_F(CompletionReportTest, ClearsRows17To21AndCutsALongName) {
  // Old text on all five rows shows that rows 17 and 19 are really cleared.
  for (int row = 17; row <= 21; ++row) {
    console.MessageLine(row, std::string(70, '#'));
  }
  state.settings.outputFile =
      "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\BOARD\\DISPLAY\\FILES\\OF\\TODAY\\"
      "FACTS.BBS";
  ShowCompletionReport(state, console);
  EXPECT_EQ(console.grid().Text(17), std::string(80, ' '));
  EXPECT_EQ(console.grid().Text(19), std::string(80, ' '));
  const std::string full =
      " Output file is set to " + state.settings.outputFile;
  // Without this guard a short name would pass the next check uncut.
  ASSERT_GT(full.size(), 76u);
  EXPECT_EQ(console.grid().Text(18), Centred(full.substr(0, 76)));
}

TEST_F(CompletionReportTest, WaitsTwoSecondsUnlessAKeyIsWaiting) {
  double start = clock.now();
  ShowCompletionReport(state, console);
  EXPECT_GE(clock.now() - start, 1.9);
  EXPECT_LE(clock.now() - start, 2.5);

  // A key pressed beforehand ends the wait at once and is used up by it, hence the 0 keys left.
  keys.Press();
  start = clock.now();
  ShowCompletionReport(state, console);
  EXPECT_LT(clock.now() - start, 0.5);
  EXPECT_EQ(keys.keys(), 0);
}

}  // namespace
}  // namespace kestovar
