#include "driver/progress_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fakes.h"
#include "testing/memory_terminal.h"

namespace kestovar {
namespace {

void AddEntries(SectionList& list, int count) {
  for (int i = 0; i < count; ++i) list.AddLine("X01011900 some entry text");
}

class ProgressScreenTest : public ::testing::Test {
 protected:
  ProgressScreenTest() {
    console.SetColours(15, 0);
    state.settings.output_file = "C:\\BBS\\DISP\\FACTS.BBS";
  }

  // A row as MessageLine centres `text` on an empty row.
  static std::string Centred(const std::string& text) {
    std::string row(80, ' ');
    row.replace(40 - text.size() / 2 - 1, text.size(), text);
    return row;
  }

  MemoryTerminal terminal{{25, true}};
  FakeClock clock;
  FakeKeyboard keys;
  Console console{terminal, clock, keys};
  ProgressScreen screen{console};
  RunState state;
};

TEST_F(ProgressScreenTest, CompletionReportCountsAndTheirEndings) {
  struct Case {
    const char* name;
    void (*fill)(RunState&);
    const char* row20;
    const char* row21;
  } cases[] = {
      {"mixed counts",
       [](RunState& s) {
         AddEntries(s.users.yesterday, 1);
         AddEntries(s.users.tomorrow, 1);
         AddEntries(s.almanac[Category::kBirths], 5);
         AddEntries(s.almanac[Category::kDeaths], 1);
         AddEntries(s.almanac[Category::kReligious], 3);
         AddEntries(s.almanac[Category::kEvents], 12);
         AddEntries(s.almanac[Category::kReminders], 1);
       },
       "There are 2 users' birthdays, 5 birthdays, 1 death,  0 holidays, ",
       " 3 religious events, 12 special events, and 1 reminder included."},
      {"all zeros take the plural", [](RunState&) {},
       "There are 0 users' birthdays, 0 birthdays, 0 deaths,  0 holidays, ",
       " 0 religious events, 0 special events, and 0 reminders included."},
      {"exactly one takes no ending",
       [](RunState& s) {
         AddEntries(s.users.today, 1);
         AddEntries(s.almanac[Category::kHolidays], 1);
         AddEntries(s.almanac[Category::kReligious], 1);
         AddEntries(s.almanac[Category::kEvents], 1);
       },
       "There are 1 users' birthday, 0 birthdays, 0 deaths,  1 holiday, ",
       " 1 religious event, 1 special event, and 0 reminders included."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunState run;
    run.settings.output_file = "C:\\BBS\\DISP\\FACTS.BBS";
    c.fill(run);
    screen.ShowCompletionReport(run);
    EXPECT_EQ(console.grid().Text(18),
              Centred(" Output file is set to C:\\BBS\\DISP\\FACTS.BBS"));
    EXPECT_EQ(console.grid().Text(20), Centred(c.row20));
    EXPECT_EQ(console.grid().Text(21), Centred(c.row21));
  }
}

TEST_F(ProgressScreenTest, CompletionReportCountsAreFillCountsOfFullLists) {
  AddEntries(state.almanac[Category::kBirths], 200);
  AddEntries(state.users.today, 90);
  screen.ShowCompletionReport(state);
  EXPECT_NE(console.grid().Text(20).find("There are 80 users' birthdays, 150 "
                                         "birthdays,"),
            std::string::npos);
}

TEST_F(ProgressScreenTest, CompletionReportClearsRows17To21AndCutsALongName) {
  for (int row = 17; row <= 21; ++row) {
    console.MessageLine(row, std::string(70, '#'));
  }
  state.settings.output_file =
      "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\BOARD\\DISPLAY\\FILES\\OF\\TODAY\\"
      "FACTS.BBS";
  screen.ShowCompletionReport(state);
  EXPECT_EQ(console.grid().Text(17), std::string(80, ' '));
  EXPECT_EQ(console.grid().Text(19), std::string(80, ' '));
  const std::string full =
      " Output file is set to " + state.settings.output_file;
  ASSERT_GT(full.size(), 76u);
  EXPECT_EQ(console.grid().Text(18), Centred(full.substr(0, 76)));
}

TEST_F(ProgressScreenTest, CompletionReportWaitsTwoSecondsUnlessAKeyIsWaiting) {
  double start = clock.now();
  screen.ShowCompletionReport(state);
  EXPECT_GE(clock.now() - start, 1.9);
  EXPECT_LE(clock.now() - start, 2.5);

  keys.Press();
  start = clock.now();
  screen.ShowCompletionReport(state);
  EXPECT_LT(clock.now() - start, 0.5);
  EXPECT_EQ(keys.keys(), 0);
}

// Each report goes to the row of its step, centred, and becomes the last
// message, which the error report repeats on row 22.
TEST_F(ProgressScreenTest, ReportsGoToTheRowsOfTheirSteps) {
  struct Case {
    void (*report)(ProgressScreen&, const std::string&);
    int row;
  } cases[] = {
      {[](ProgressScreen& s, const std::string& m) {
         s.Report(ReadStep::kUserBirthdays, m);
       },
       9},
      {[](ProgressScreen& s, const std::string& m) {
         s.Report(ReadStep::kLocalRecords, m);
       },
       11},
      {[](ProgressScreen& s, const std::string& m) {
         s.Report(ReadStep::kMonthlyRecords, m);
       },
       13},
      {[](ProgressScreen& s, const std::string& m) {
         s.HeaderAndFooterCopied(m);
       },
       15},
  };
  for (const Case& c : cases) {
    const std::string message = "Message for row " + std::to_string(c.row);
    c.report(screen, message);
    EXPECT_EQ(console.grid().Text(c.row), Centred(message)) << c.row;
    EXPECT_EQ(console.LastMessage(), message) << c.row;
  }
  screen.ShowRunDay(ComputeCalendarDay(1995, 12, 25));
  EXPECT_EQ(console.grid().Text(7),
            Centred("Today is Monday, December 25, 1995"));
}

}  // namespace
}  // namespace kestovar
