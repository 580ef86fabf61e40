/*
 * Checks the almanac reader at three depths: picking a line for a day, storing it in the list of
 * its category, and reading whole files, the optional local one before the month's. The first two
 * run tables of record lines straight through SelectRecord and RouteRecord. The file tests fill an
 * in-memory file system, set a run day, read, and then look at the lists, the reported steps, the
 * warnings and the inputs still open. Files and run day must be in place before the read, because
 * the run day decides the monthly file's name. Loops that read files build a new AlmanacRun for
 * each case, so no entry or warning carries over.
 */
#include "almanac/almanac_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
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

// Paths as the in-memory file system holds them. The reader names the same files with a drive, as
// C:\BBS\DATA\ZENTA.LCL, and DosFiles turns one form into the other, so a test adds a file under
// this name and expects the DOS name in messages.
constexpr char kLocalFile[] = "BBS/DATA/ZENTA.LCL";
constexpr char kJulyFile[] = "BBS/DATA/ZENTA.JUL";

// Gives a failed expectation a readable word instead of a bare enum value.
const char* KindName(RecordKind kind) {
  switch (kind) {
    case RecordKind::kRejected:
      return "rejected";
    case RecordKind::kNewEntry:
      return "new entry";
    case RecordKind::kContinuation:
      return "continuation";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler that
  // warns about unhandled enumerators can point out a kind added later.
  return "?";
}

// Short names keep each table row on one line.
constexpr RecordKind kNew = RecordKind::kNewEntry;
constexpr RecordKind kMore = RecordKind::kContinuation;
constexpr RecordKind kNo = RecordKind::kRejected;

// Rows with odd end fields follow from reading columns 6-9 as a number. "R07017 15" has the end "7
// 15", which stops at the blank and gives 7; on July 10 that is before 710, so only the exact date
// 0701 passes. "R00001231" has "00" in columns 4-5, but its month "00" is never the current one,
// so it falls through to the range 0 to 1231, which holds 315. "R0700" passes the date test as a
// whole-month reminder and is rejected only because it has no column 10.
TEST(SelectRecordTest, DateAndDayMarkerTests) {
  // July 4, 1995 is a Tuesday (weekday digit 3); September 4, 1995 a
  // Monday (2).
  struct Case {
    const char* line;
    // The run date the line is tested against.
    int month, day;
    RecordKind kind;
  } cases[] = {
      // Exact date, day markers.
      {"B07041776 Born", 7, 4, kNew},
      {"B070417763Born on Tuesdays", 7, 4, kNew},
      {"B070417762Born on Mondays", 7, 4, kNo},
      {"B070417760Digit 0", 7, 4, kNo},
      {"B070417768Digit 8", 7, 4, kNo},
      {"B070417769Digit 9", 7, 4, kNo},
      {"B07041776CMore", 7, 4, kMore},
      {"B07041776cLower-case c", 7, 4, kNo},
      {"B07041776XLetter", 7, 4, kNo},
      {"Y0704     Year-less", 7, 4, kNew},
      {"B07051776 Another day", 7, 4, kNo},
      {"B 7041776 Blank for the zero", 7, 4, kNo},
      // Short lines.
      {"B07041776 ", 7, 4, kNew},
      {"B07041776", 7, 4, kNo},
      {"B0704", 7, 4, kNo},
      {"B070", 7, 4, kNo},
      {"", 7, 4, kNo},
      {"R0700", 7, 4, kNo},
      {"R07", 7, 4, kNo},
      // A reminder for the whole month.
      {"R0700     July", 7, 1, kNew},
      {"R0700     July", 7, 4, kNew},
      {"R0700     July", 7, 31, kNew},
      {"R0700     July", 6, 30, kNo},
      {"R0700     July", 8, 1, kNo},
      {"B0700     Not a reminder", 7, 4, kNo},
      // Single-date reminders: a year, blanks or zeros as the end.
      {"R07041995 Year", 7, 4, kNew},
      {"R07041995 Year", 7, 5, kNo},
      {"R0704     Blank end", 7, 4, kNew},
      {"R0704     Blank end", 7, 5, kNo},
      {"R07040000 Zero end", 7, 4, kNew},
      {"R07040000 Zero end", 7, 5, kNo},
      {"R07041232 Past 1231", 7, 5, kNo},
      // Ranges, both ends included.
      {"R12201231 Season", 12, 19, kNo},
      {"R12201231 Season", 12, 20, kNew},
      {"R12201231 Season", 12, 25, kNew},
      {"R12201231 Season", 12, 31, kNew},
      {"R12201231 Season", 1, 3, kNo},
      {"R07100720 Later", 7, 4, kNo},
      {"R07010731CMore", 7, 4, kMore},
      // An end before the start: the start date only.
      {"R12260105 Turn of the year", 12, 26, kNew},
      {"R12260105 Turn of the year", 12, 27, kNo},
      {"R12260105 Turn of the year", 1, 3, kNo},
      // Bound to a weekday: only the Monday of that week.
      {"R090109072Monday", 9, 1, kNo},
      {"R090109072Monday", 9, 3, kNo},
      {"R090109072Monday", 9, 4, kNew},
      {"R090109072Monday", 9, 5, kNo},
      {"R090109072Monday", 9, 11, kNo},
      // Fields read as numbers: blanks before digits count, the first
      // character that cannot continue a number ends it.
      {"R0701 715 Blank before", 7, 10, kNew},
      {"R 7010715 Blank start", 7, 10, kNew},
      {"R0701+715 Sign", 7, 10, kNew},
      {"R07017 15 Cut at the blank", 7, 10, kNo},
      {"R07017 15 Cut at the blank", 7, 1, kNew},
      {"R0701-715 Negative", 7, 10, kNo},
      {"R07017.15 Fraction", 7, 10, kNo},
      {"R0701ABCD No digits", 7, 10, kNo},
      {"R0701ABCD No digits", 7, 1, kNew},
      {"R00001231 All year", 3, 15, kNew},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ compares two const char* values by address, not by text, so both sides must come
    // from KindName; a literal written here in place of one call need not match.
    EXPECT_EQ(KindName(SelectRecord(c.line, Day(c.month, c.day))),
              KindName(c.kind))
        << "\"" << c.line << "\" on " << c.month << "/" << c.day;
  }
}

// The letter must be one that CategoryOfLetter knows, because the optional is dereferenced
// unchecked. The result refers into `lists` and lasts no longer than it does.
const SectionList& ListOf(const AlmanacLists& lists, char letter) {
  return lists[*CategoryOfLetter(letter)];
}

// The kind is handed in, so no date or day-marker test runs here and a row's date has no effect. A
// continuation into an empty list starts an entry of its own: the joining blank and the text from
// column 11, so "B0704    CMore" gives " More" without letter or date.
TEST(RouteRecordTest, StoresInTheListOfItsLetter) {
  struct Case {
    // The letters of the chosen categories, which need not include the line's own.
    const char* categories;
    const char* line;
    RecordKind kind;
    char list;  // 0: dropped
    // Expected text of the first slot; not looked at when the line is dropped.
    const char* entry;
  } cases[] = {
      {"BDHIRS", "B07041776 Born", kNew, 'B', "B07041776 Born"},
      {"BDHIRS", "D07041826 Died", kNew, 'D', "D07041826 Died"},
      {"BDHIRS", "H0704     Fest", kNew, 'H', "H0704     Fest"},
      {"BDHIRS", "I0704     Feast", kNew, 'I', "I0704     Feast"},
      {"BDHIRS", "R07040801 Range", kNew, 'R', "R07040801 Range"},
      {"BDHIRS", "S07041776 Event", kNew, 'S', "S07041776 Event"},
      {"BDHIRS", "B070417763Tuesday", kNew, 'B', "B07041776 Tuesday"},
      // Letters not chosen or not known.
      {"DHIRS", "B07041776 Born", kNew, 0, ""},
      {"BHIRS", "D07041826 Died", kNew, 0, ""},
      {"BDIRS", "H0704     Fest", kNew, 0, ""},
      {"BDHRS", "I0704     Feast", kNew, 0, ""},
      {"BDHIS", "R0704     Remind", kNew, 0, ""},
      {"BDHIR", "S07041776 Event", kNew, 0, ""},
      {"BDHIRSU", "b07041776 Lower case", kNew, 0, ""},
      {"BDHIRSU", "U0704     User", kNew, 0, ""},
      {"BDHIRSU", "C0704     C letter", kNew, 0, ""},
      {"BDHIRSU", "X0704     Other", kNew, 0, ""},
      // "ZENTA" keeps a line out only when reminders are wanted, and only
      // from the reminders on.
      {"RS", "S07041776 ZENTA data", kNew, 0, ""},
      {"S", "S07041776 ZENTA data", kNew, 'S', "S07041776 ZENTA data"},
      {"BR", "B07041776 ZENTA", kNew, 'B', "B07041776 ZENTA"},
      {"R", "R0704     ZENTA", kNew, 0, ""},
      {"RS", "S07041776 Zenta", kNew, 'S', "S07041776 Zenta"},
      // Y records become reminders when their year is blank.
      {"R", "Y0704     Remind", kNew, 'R', "R0704     Remind"},
      {"R", "Y0704    3Tuesday", kNew, 'R', "R0704     Tuesday"},
      {"BDHIS", "Y0704     Remind", kNew, 0, ""},
      {"R", "Y07041999 Year", kNew, 0, ""},
      {"R", "Y07040000 Zeros", kNew, 0, ""},
      {"R", "Y0704     ZENTA", kNew, 0, ""},
      // Continuations into an empty list.
      {"BDHIRS", "B0704    CMore", kMore, 'B', " More"},
      {"R", "Y0704    CMore", kMore, 'R', " More"},
      {"R", "R0700    C", kMore, 'R', " "},
      {"BDHIRS", "B07041776 Born", kNo, 0, ""},
  };
  for (const Case& c : cases) {
    AlmanacLists lists;
    RouteRecord(c.line, c.kind, Categories(c.categories), lists);
    // Looks at every one of these lists, not just the expected one, so a record stored in a wrong
    // or second list is noticed. A `list` of 0 equals no letter, which makes all six have to be
    // empty.
    for (char letter : std::string("BDHIRS")) {
      const SectionList& list = ListOf(lists, letter);
      if (letter == c.list) {
        EXPECT_EQ(list.count(), 1) << c.line << " in " << letter;
        EXPECT_EQ(list.slot(0), c.entry) << c.line << " in " << letter;
      } else {
        EXPECT_EQ(list.count(), 0) << c.line << " in " << letter;
      }
    }
  }
}

class AlmanacFilesTest : public ::testing::Test {
 protected:
  // July 4 makes ZENTA.JUL the monthly file and "0704" the key that exact-date records must carry.
  AlmanacFilesTest() { run.state.run_dates.run_day = Day(7, 4); }

  void ReadAll() { run.ReadAlmanac(); }
  // Reads one file without the reports, the missing-file check and the trapping that
  // ReadAlmanacFiles adds; a Failure would come straight out.
  void ReadJuly() {
    ReadRecordFile("C:\\BBS\\DATA\\ZENTA.JUL", run.state.settings.categories,
                   run.state.run_dates.run_day, run.files, run.state.almanac);
  }

  AlmanacRun run;
};

// A continuation joins the last entry stored in its own list, whatever line stood before it in the
// file. The heads for July 5 and for Mondays are rejected without being remembered, so the lines
// after them still extend "First". The last line ends in a bare LF, which the reader must accept
// as well as CR LF.
TEST_F(AlmanacFilesTest, ContinuationExtendsTheLastEntryOfItsList) {
  run.fs.AddFile(kJulyFile,
                 "B07041776 First\r\n"
                 "S07041776 Event\r\n"
                 "B0704    Cand more\r\n"
                 "B07051776 Another day\r\n"
                 "B0704    Cafter a rejected head\r\n"
                 "B070417762Monday only\r\n"
                 "B0704    Cafter a Monday head\r\n"
                 "B0705    Cnot today\r\n"
                 "S0704    Con its own list\n");
  ReadJuly();
  ASSERT_EQ(run.state.almanac[Category::kBirths].count(), 1);
  EXPECT_EQ(run.state.almanac[Category::kBirths].slot(0),
            "B07041776 First and more after a rejected head after a Monday "
            "head");
  ASSERT_EQ(run.state.almanac[Category::kEvents].count(), 1);
  EXPECT_EQ(run.state.almanac[Category::kEvents].slot(0),
            "S07041776 Event on its own list");
}

// The list counts 150 entries and has one more slot behind them, which takes each record past the
// limit.
TEST_F(AlmanacFilesTest, FullListKeepsTheLastRecordInTheSpareSlot) {
  // 151 records use the spare slot once; 152 make the last record overwrite the one before it
  // there.
  for (int records : {151, 152}) {
    AlmanacRun other;
    other.state.run_dates.run_day = Day(7, 4);
    std::string contents;
    for (int i = 1; i <= records; ++i) {
      contents += "B07041900 Person " + std::to_string(i) + "\r\n";
    }
    // With the list full, this must extend the last counted entry, slot 149, and not the later
    // record in the spare slot.
    contents += "B0704    Ctail\r\n";
    other.fs.AddFile(kJulyFile, contents);
    ReadRecordFile("C:\\BBS\\DATA\\ZENTA.JUL", other.state.settings.categories,
                   other.state.run_dates.run_day, other.files,
                   other.state.almanac);
    const SectionList& list = other.state.almanac[Category::kBirths];
    EXPECT_EQ(list.count(), 150) << records;
    EXPECT_EQ(list.slot(0), "B07041900 Person 1") << records;
    EXPECT_EQ(list.slot(149), "B07041900 Person 150 tail") << records;
    EXPECT_EQ(list.slot(150), "B07041900 Person " + std::to_string(records))
        << records;
  }
}

// Both files feed the same lists. The monthly file opens with a continuation, which therefore
// extends the last birth from the local file, and the record present in both files is stored twice
// because duplicates are not merged. "R0600" has the wrong month for the whole-month rule and a
// blank end, read as 0, so it needs the exact date 0600 and is rejected.
TEST_F(AlmanacFilesTest, LocalFileFirstThenTheMonth) {
  run.fs.AddFile(kLocalFile,
                 "H0704     Town fair\r\n"
                 "B07041776 Same record\r\n"
                 "R0600     June only\r\n");
  run.fs.AddFile(kJulyFile,
                 "B0704    Cfrom the monthly file\r\n"
                 "B07041776 Same record\r\n"
                 "H0704     Independence Day\r\n");
  ReadAll();
  EXPECT_EQ(run.Reported(ReadStep::kLocalRecords),
            "Reading entries from C:\\BBS\\DATA\\ZENTA.LCL");
  EXPECT_EQ(run.Reported(ReadStep::kMonthlyRecords),
            "Reading entries from C:\\BBS\\DATA\\ZENTA.JUL");
  const SectionList& births = run.state.almanac[Category::kBirths];
  ASSERT_EQ(births.count(), 2);
  EXPECT_EQ(births.slot(0), "B07041776 Same record from the monthly file");
  EXPECT_EQ(births.slot(1), "B07041776 Same record");
  const SectionList& holidays = run.state.almanac[Category::kHolidays];
  ASSERT_EQ(holidays.count(), 2);
  EXPECT_EQ(holidays.slot(0), "H0704     Town fair");
  EXPECT_EQ(holidays.slot(1), "H0704     Independence Day");
  EXPECT_EQ(run.state.almanac[Category::kReminders].count(), 0);
  // Every file opened for the read has been closed again.
  EXPECT_EQ(run.fs.open_inputs(), 0);
}

// A missing monthly file is reported and warned about but does not throw, so ReadAll returns
// normally.
TEST_F(AlmanacFilesTest, BothFilesMissing) {
  ReadAll();
  EXPECT_EQ(run.Reported(ReadStep::kLocalRecords),
            "C:\\BBS\\DATA\\ZENTA.LCL not found.");
  EXPECT_EQ(run.Reported(ReadStep::kMonthlyRecords),
            "C:\\BBS\\DATA\\ZENTA.JUL not found.  Check pathname and "
            "filename.");
  for (char letter : std::string("BDHIRS")) {
    EXPECT_EQ(ListOf(run.state.almanac, letter).count(), 0) << letter;
  }
  // Only the month's file is needed; the local one is optional.
  EXPECT_EQ(run.progress.warnings,
            (std::vector<std::string>{
                "missing C:\\BBS\\DATA\\ZENTA.JUL at ./BBS/DATA/ZENTA.JUL"}));
}

TEST_F(AlmanacFilesTest, MissingLocalFileStillReadsTheMonth) {
  run.fs.AddFile(kJulyFile, "H0704     Independence Day\r\n");
  ReadAll();
  EXPECT_EQ(run.Reported(ReadStep::kLocalRecords),
            "C:\\BBS\\DATA\\ZENTA.LCL not found.");
  EXPECT_EQ(run.Reported(ReadStep::kMonthlyRecords),
            "Reading entries from C:\\BBS\\DATA\\ZENTA.JUL");
  EXPECT_EQ(run.state.almanac[Category::kHolidays].count(), 1);
  // The missing local file appears in the reported step only and raises no warning.
  EXPECT_TRUE(run.progress.warnings.empty());
}

TEST_F(AlmanacFilesTest, MonthlyFileIsNamedAfterTheRunMonth) {
  // The names themselves: record_format_test.cc.
  for (int month = 1; month <= 12; ++month) {
    AlmanacRun other;
    // The file's month is date_number / 100, so July 10, 710, gives 7.
    other.state.run_dates.run_day = Day(month, 10);
    std::string name = MonthFileName(month);
    // The record is built from the day's own key, so it passes the exact date test in each month;
    // the count below then proves that the file was read as well as named.
    other.fs.AddFile(
        "BBS/DATA/" + name,
        "S" + other.state.run_dates.run_day.date_key + "1900 Event\r\n");
    other.ReadAlmanac();
    EXPECT_EQ(other.Reported(ReadStep::kMonthlyRecords),
              "Reading entries from C:\\BBS\\DATA\\" + name);
    EXPECT_EQ(other.state.almanac[Category::kEvents].count(), 1) << name;
  }
}

// Opening ZENTA.LCL fails as memory running out would.
class ExhaustedFileSystem : public MemoryFileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override {
    // Normalize lets any spelling of the path match. Only opening is overridden, so the file still
    // counts as existing and the reader gets as far as the open.
    if (Normalize(path) == kLocalFile) throw std::bad_alloc();
    return MemoryFileSystem::OpenForReading(path);
  }
};

// Whatever goes wrong with the local file, the monthly file must still be read and the failure
// must show up as one warning.
TEST_F(AlmanacFilesTest, LocalFileFailuresEndThatFileAndAreTrapped) {
  // The first record takes 16 bytes with its line end, so a read failure at 20 falls inside the
  // second: one entry is kept and the other is never completed.
  const std::string local =
      "B07041776 Kept\r\n"
      "B07041777 Never read\r\n";
  struct Case {
    const char* what;
    // A plain function pointer, to which only lambdas without captures convert; that is why the
    // file system and the text are passed as arguments.
    void (*arrange)(MemoryFileSystem&, const std::string&);
    int kept;
    // The warning ends in the failure's number, or in "other" for an allocation failure, as in the
    // last part of this test.
    const char* trapped;
  } cases[] = {
      {"read failure part-way",
       [](MemoryFileSystem& fs, const std::string& text) {
         fs.AddFile(kLocalFile, text);
         fs.FailReadAt(kLocalFile, 20, kDeviceIoError);
       },
       1, "trapped C:\\BBS\\DATA\\ZENTA.LCL 57"},
      {"open failure",
       [](MemoryFileSystem& fs, const std::string& text) {
         fs.AddFile(kLocalFile, text);
         fs.FailOpen(kLocalFile, kPermissionDenied);
       },
       0, "trapped C:\\BBS\\DATA\\ZENTA.LCL 70"},
      {"directory",
       [](MemoryFileSystem& fs, const std::string&) {
         fs.AddDirectory(kLocalFile);
       },
       0, "trapped C:\\BBS\\DATA\\ZENTA.LCL 75"},
  };
  for (const Case& c : cases) {
    AlmanacRun other;
    other.state.run_dates.run_day = Day(7, 4);
    c.arrange(other.fs, local);
    other.fs.AddFile(kJulyFile, "H0704     Independence Day\r\n");
    other.ReadAlmanac();
    EXPECT_EQ(other.state.almanac[Category::kBirths].count(), c.kept) << c.what;
    EXPECT_EQ(other.state.almanac[Category::kHolidays].count(), 1) << c.what;
    // The step is reported before the open, so this text stands even where the open fails.
    EXPECT_EQ(other.Reported(ReadStep::kLocalRecords),
              "Reading entries from C:\\BBS\\DATA\\ZENTA.LCL")
        << c.what;
    EXPECT_EQ(other.Reported(ReadStep::kMonthlyRecords),
              "Reading entries from C:\\BBS\\DATA\\ZENTA.JUL")
        << c.what;
    EXPECT_EQ(other.progress.warnings, std::vector<std::string>{c.trapped})
        << c.what;
    EXPECT_EQ(other.fs.open_inputs(), 0) << c.what;
  }

  // The failing file system has to replace the one inside AlmanacRun, so this part sets up the
  // state by hand and calls ReadAlmanacFiles itself. std::bad_alloc is not a Failure and takes the
  // reader's second catch.
  GatheredState state;
  state.settings.data_path = "C:\\BBS\\DATA\\";
  state.settings.categories = Categories("BDHIRS");
  state.run_dates.run_day = Day(7, 4);
  ExhaustedFileSystem fs;
  fs.AddFile(kLocalFile, local);
  fs.AddFile(kJulyFile, "H0704     Independence Day\r\n");
  DosFiles files(fs, state.settings.drive_roots);
  // The fixture's progress has not been used so far in this test, since the loop worked on its own
  // runs, so it holds this read's warnings alone.
  ReadAlmanacFiles(state.settings, state.run_dates.run_day, files, run.progress,
                   state.almanac);
  EXPECT_EQ(state.almanac[Category::kHolidays].count(), 1);
  EXPECT_EQ(state.almanac[Category::kBirths].count(), 0);
  EXPECT_EQ(run.progress.warnings,
            std::vector<std::string>{"trapped C:\\BBS\\DATA\\ZENTA.LCL other"});
}

// Unlike the local file, the monthly one is read outside the reader's try block, so its failures
// reach the caller with their number.
TEST_F(AlmanacFilesTest, MonthlyFileFailuresThrowTheirNumber) {
  struct Case {
    const char* what;
    void (*arrange)(MemoryFileSystem&);
    int number;
  } cases[] = {
      {"directory", [](MemoryFileSystem& fs) { fs.AddDirectory(kJulyFile); },
       kPathFileAccessError},
      {"open failure",
       [](MemoryFileSystem& fs) {
         fs.AddFile(kJulyFile, "H0704     Independence Day\r\n");
         fs.FailOpen(kJulyFile, kPermissionDenied);
       },
       kPermissionDenied},
      {"read failure",
       [](MemoryFileSystem& fs) {
         fs.AddFile(kJulyFile,
                    "H0704     Independence Day\r\nH0704     Second\r\n");
         // The first record and its line end fill 28 bytes, which puts the failure in the second
         // record.
         fs.FailReadAt(kJulyFile, 30, kDeviceIoError);
       },
       kDeviceIoError},
  };
  for (const Case& c : cases) {
    AlmanacRun other;
    other.state.run_dates.run_day = Day(7, 4);
    // A local birth stored beforehand, to show that a later throw leaves earlier entries in the
    // lists.
    other.fs.AddFile(kLocalFile, "B07041776 Local\r\n");
    c.arrange(other.fs);
    try {
      other.ReadAlmanac();
      // Without this, a read that wrongly succeeded would skip the catch and go unnoticed.
      ADD_FAILURE() << c.what << ": no Failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.number) << c.what;
    }
    EXPECT_EQ(other.Reported(ReadStep::kMonthlyRecords),
              "Reading entries from C:\\BBS\\DATA\\ZENTA.JUL")
        << c.what;
    EXPECT_EQ(other.state.almanac[Category::kBirths].count(), 1) << c.what;
    // The throw must also have closed the input on its way out, for the failed read as for the
    // failed open.
    EXPECT_EQ(other.fs.open_inputs(), 0) << c.what;
  }
}

}  // namespace
}  // namespace kestovar
