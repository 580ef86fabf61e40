/*
 * Tests the user birthday step from the single line up to the whole run. Name extraction is
 * checked alone first; the other tests put a ZENTA.BIR into an in-memory file system, run the step
 * and look at the three day lists, the users-only flag and the reported text. Tests that loop over
 * cases build a new run for each one, because names are added to whatever the lists already hold.
 */
#include "almanac/user_birthdays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "testing/almanac_testing.h"

namespace kestovar {
namespace {

using testing::AlmanacRun;
using testing::Categories;
using testing::Day;
using testing::GatheredState;

constexpr char kBirthdayFile[] = "BBS/DATA/ZENTA.BIR";

// The name starts at index 10, so the first comma must be at index 12 or later. In "U0704
// Jo,1995" it is at 12, which leaves two characters; with "J" it is at 11 and the line names
// nobody. Only the first comma counts, so an early one spoils the line even when a later one is
// well placed.
TEST(ExtractUserNameTest, NameEndsAtTheFirstCommaFromColumn13) {
  struct Case {
    const char* line;
    const char* name;
  } cases[] = {
      {"U0704     Jo,1995", "Jo"},               // comma in column 13
      {"U0704     J,1995", ""},                  // comma in column 12
      {"U0704     ,1995", ""},                   // comma in column 11
      {"U0704,    Ann Lee,1995", ""},            // first comma too early
      {"U0704     Ann Lee 1995", ""},            // no comma at all
      {"U0704     Ann Lee,x,y", "Ann Lee"},      // later commas not read
      {"U0704      Ann  Lee ,x", " Ann  Lee "},  // blanks kept
      {"", ""},
      {",,,,,,,,,,,,,", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractUserName(c.line), c.name) << "line \"" << c.line << "\"";
  }
}

// Sets the run day to July 4, so the keys that match are 0703, 0704 and 0705. B is chosen beside
// U, which keeps users_only false unless a test picks other categories.
class UserBirthdaysTest : public ::testing::Test {
 protected:
  UserBirthdaysTest() {
    run.SetDays(Day(7, 3), Day(7, 4), Day(7, 5));
    run.state.settings.categories = Categories("BU");
  }

  void Read() { run.ReadUsers(); }

  AlmanacRun run;
};

TEST_F(UserBirthdaysTest, WithoutCategoryUTheFileIsNotLookedFor) {
  run.state.settings.categories = Categories("BDHIRS");
  // The file is present and holds a name for the run day, so the empty report and list can only
  // come from the category check.
  run.fs.AddFile(kBirthdayFile, "U0704     Ann,\r\n");
  Read();
  EXPECT_EQ(run.Reported(ReadStep::kUserBirthdays), "");
  EXPECT_TRUE(run.progress.warnings.empty());
  EXPECT_EQ(run.state.users.today.count(), 0);
  EXPECT_EQ(run.state.users.MostInOneDay(), 0);
  EXPECT_FALSE(run.state.users_only);
}

TEST_F(UserBirthdaysTest, MissingFileIsReportedOnRow9) {
  run.state.settings.categories = Categories("U");
  Read();
  EXPECT_EQ(run.Reported(ReadStep::kUserBirthdays),
            "C:\\BBS\\DATA\\ZENTA.BIR not found.");
  EXPECT_EQ(run.progress.warnings,
            (std::vector<std::string>{
                "missing C:\\BBS\\DATA\\ZENTA.BIR at ./BBS/DATA/ZENTA.BIR"}));
  EXPECT_EQ(run.state.users.MostInOneDay(), 0);
  // U alone is not enough: a missing file ends the step before the chosen categories are weighed.
  EXPECT_FALSE(run.state.users_only);  // the almanac files are still read
}

TEST_F(UserBirthdaysTest, NamesGoToTheListOfTheirDayInFileOrder) {
  // Five of the nine lines are stored. Keys are compared as text, so " 704" does not equal "0704",
  // and nothing removes duplicates: Ann Lee is kept twice.
  run.fs.AddFile(kBirthdayFile,
                 "U0704     Ann Lee,1970\r\n"
                 "U0703     Bob,1980\r\n"
                 "U0705     Cy Young,\r\n"
                 "U0706     Dee,1980\r\n"    // another day
                 "U 704     Eve,1980\r\n"    // blank for the leading zero
                 "U070\r\n"                  // too short for a key
                 "U0704     X,1990\r\n"      // name too short
                 "U0704     Ann Lee,1970\n"  // listed twice, lone LF
                 "U0704     Fay,1960");      // no line end
  Read();
  const GatheredState& state = run.state;
  EXPECT_EQ(run.Reported(ReadStep::kUserBirthdays),
            "Reading entries from ZENTA.BIR");
  ASSERT_EQ(state.users.yesterday.count(), 1);
  EXPECT_EQ(state.users.yesterday.slot(0), "Bob");
  ASSERT_EQ(state.users.today.count(), 3);
  EXPECT_EQ(state.users.today.slot(0), "Ann Lee");
  EXPECT_EQ(state.users.today.slot(1), "Ann Lee");
  EXPECT_EQ(state.users.today.slot(2), "Fay");
  ASSERT_EQ(state.users.tomorrow.count(), 1);
  EXPECT_EQ(state.users.tomorrow.slot(0), "Cy Young");
  EXPECT_EQ(state.users.MostInOneDay(), 3);
  EXPECT_FALSE(state.users_only);  // B is chosen too
}

// The neighbouring days must come from the calendar, not from adding 1 to the day number. The
// cases cross month ends in both directions and the turn of the year, and March 1 follows 0229 in
// 1996 but 0228 in 1995.
TEST_F(UserBirthdaysTest, YesterdayAndTomorrowMayLieInAnotherMonth) {
  struct Case {
    LocalDate today;
    const char* file;
  } cases[] = {
      {{1995, 8, 1}, "U0731     Old,\r\nU0801     Now,\r\nU0802     New,\r\n"},
      {{1995, 7, 31}, "U0730     Old,\r\nU0731     Now,\r\nU0801     New,\r\n"},
      {{1996, 1, 1}, "U1231     Old,\r\nU0101     Now,\r\nU0102     New,\r\n"},
      {{1995, 12, 31},
       "U1230     Old,\r\nU1231     Now,\r\nU0101     New,\r\n"},
      {{1996, 3, 1}, "U0229     Old,\r\nU0301     Now,\r\nU0302     New,\r\n"},
      {{1995, 3, 1}, "U0228     Old,\r\nU0301     Now,\r\nU0302     New,\r\n"},
  };
  for (const Case& c : cases) {
    AlmanacRun other;
    // The dates are resolved from the run day here, since the Day helper knows 1995 only.
    other.state.run_dates = ResolveRunDates(c.today, "");
    other.fs.AddFile(kBirthdayFile, c.file);
    other.ReadUsers();
    const GatheredState& state = other.state;
    ASSERT_EQ(state.users.yesterday.count(), 1) << c.file;
    EXPECT_EQ(state.users.yesterday.slot(0), "Old") << c.file;
    ASSERT_EQ(state.users.today.count(), 1) << c.file;
    EXPECT_EQ(state.users.today.slot(0), "Now") << c.file;
    ASSERT_EQ(state.users.tomorrow.count(), 1) << c.file;
    EXPECT_EQ(state.users.tomorrow.slot(0), "New") << c.file;
  }
}

// The largest count is tried in each of the three positions and with no names at all. In the last
// case 90 names are offered, but a list's count stops at its capacity, so the result is 80.
TEST_F(UserBirthdaysTest, MostUserBirthdaysIsTheLargestCount) {
  struct Case {
    int yesterday, today, tomorrow, most;
  } cases[] = {
      {3, 0, 5, 5}, {5, 0, 3, 5}, {0, 4, 2, 4}, {0, 0, 0, 0}, {90, 1, 2, 80},
  };
  for (const Case& c : cases) {
    AlmanacRun other;
    other.SetDays(Day(7, 3), Day(7, 4), Day(7, 5));
    std::string contents;
    for (int i = 0; i < c.yesterday; ++i) contents += "U0703     Ann,\r\n";
    for (int i = 0; i < c.today; ++i) contents += "U0704     Bob,\r\n";
    for (int i = 0; i < c.tomorrow; ++i) contents += "U0705     Cy,\r\n";
    other.fs.AddFile(kBirthdayFile, contents);
    other.ReadUsers();
    EXPECT_EQ(other.state.users.MostInOneDay(), c.most)
        << c.yesterday << " " << c.today << " " << c.tomorrow;
  }
}

TEST_F(UserBirthdaysTest, NamesPastTheCapacityReplaceTheSpareSlot) {
  for (int names : {81, 82}) {
    AlmanacRun other;
    other.SetDays(Day(7, 3), Day(7, 4), Day(7, 5));
    std::string contents;
    // Names are numbered from 1, so "User 80" fills slot 79, the last counted one. "User 81" goes
    // to the spare slot 80, and with 82 names "User 82" overwrites it there.
    for (int i = 1; i <= names; ++i) {
      contents += "U0704     User " + std::to_string(i) + ",\r\n";
    }
    other.fs.AddFile(kBirthdayFile, contents);
    other.ReadUsers();
    const SectionList& today = other.state.users.today;
    EXPECT_EQ(today.count(), 80) << names;
    EXPECT_EQ(today.slot(79), "User 80") << names;
    EXPECT_EQ(today.slot(80), "User " + std::to_string(names)) << names;
    EXPECT_EQ(other.state.users.MostInOneDay(), 80) << names;
  }
}

// Each almanac letter is paired with U once, since a single one of them is enough to make the flag
// false.
TEST_F(UserBirthdaysTest, UsersOnlyWhenUIsTheOnlyCategoryAndTheFileWasRead) {
  struct Case {
    const char* categories;
    bool file_present;
    bool users_only;
  } cases[] = {
      {"U", true, true},   {"U", false, false}, {"UB", true, false},
      {"UD", true, false}, {"UH", true, false}, {"UI", true, false},
      {"UR", true, false}, {"US", true, false},
  };
  for (const Case& c : cases) {
    AlmanacRun other;
    other.SetDays(Day(7, 3), Day(7, 4), Day(7, 5));
    other.state.settings.categories = Categories(c.categories);
    // An empty file will do: the flag depends on the file having been read, not on names being
    // found in it.
    if (c.file_present) other.fs.AddFile(kBirthdayFile, "");
    other.ReadUsers();
    EXPECT_EQ(other.state.users_only, c.users_only)
        << c.categories << (c.file_present ? " present" : " missing");
  }
}

// Covers a path that is a directory, a file that refuses to open and one that fails while being
// read. Each must surface as a Failure carrying its own number.
TEST_F(UserBirthdaysTest, FileThatCannotBeReadThrowsItsNumber) {
  struct Case {
    const char* what;
    void (*arrange)(MemoryFileSystem&);
    int number;
  } cases[] = {
      {"directory",
       [](MemoryFileSystem& fs) { fs.AddDirectory(kBirthdayFile); },
       kPathFileAccessError},
      {"open failure",
       [](MemoryFileSystem& fs) {
         fs.AddFile(kBirthdayFile, "U0704     Ann,\r\n");
         fs.FailOpen(kBirthdayFile, kPermissionDenied);
       },
       kPermissionDenied},
      {"read failure",
       [](MemoryFileSystem& fs) {
         fs.AddFile(kBirthdayFile, "U0704     Ann,\r\nU0704     Bob,\r\n");
         fs.FailReadAt(kBirthdayFile, 18, kDeviceIoError);
       },
       kDeviceIoError},
  };
  for (const Case& c : cases) {
    AlmanacRun other;
    other.SetDays(Day(7, 3), Day(7, 4), Day(7, 5));
    c.arrange(other.fs);
    try {
      other.ReadUsers();
      // Reached only when the read returns normally, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << c.what << ": no Failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.number) << c.what;
    }
    // The report is made before the file is opened, so it stands even when opening fails and tells
    // the operator which file was at fault.
    EXPECT_EQ(other.Reported(ReadStep::kUserBirthdays),
              "Reading entries from ZENTA.BIR")
        << c.what;
    // The reader owns the open file through a unique_ptr, so it is closed while the exception
    // passes through.
    EXPECT_EQ(other.fs.open_inputs(), 0) << c.what;
  }
}

}  // namespace
}  // namespace kestovar
