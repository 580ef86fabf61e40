// kestovar-data and kestovar, both built, on a board in a temporary
// folder: imported weekday rules are taken by kestovar on exactly the days
// they name, for every day of two years; check and the CSV round trip on
// the sample board.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_bytes.h"
#include "testing/scoped_temp_dir.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr char kKestovar[] = KESTOVAR_BINARY;
constexpr char kData[] = KESTOVAR_DATA_BINARY;
constexpr char kViewer[] = KESTOVAR_VIEW_BINARY;
constexpr char kSampleBoard[] = KESTOVAR_SAMPLE_BOARD;
constexpr char kTestData[] = KESTOVAR_TEST_DATA;

// Runs `command` in `dir` with a key waiting on standard input (so that
// kestovar's waits end at their first check), standard output to a pipe,
// standard error to the test's.
ChildProcess Start(const fs::path& dir,
                   const std::vector<std::string>& command) {
  // The sanitizers' run-time wants to be first among preloaded
  // libraries; libfaketime is preloaded before it.
  ChildOptions options;
  options.dir = dir;
  options.input = "k";
  options.environment = {{"TZ", "UTC"},
                         {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  return ChildProcess(command, options);
}

ChildResult RunIn(const fs::path& dir,
                  const std::vector<std::string>& command) {
  return Start(dir, command).Finish();
}

bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The nth weekday of a month (negative: counted from its end), worked out
// by walking the days: the test's own reckoning, apart from the program's.
bool IsRuleDay(year_month_day date, unsigned month_number, unsigned weekday,
               int ordinal) {
  if (date.month() != month(month_number)) return false;
  if (std::chrono::weekday(sys_days(date)).c_encoding() != weekday) {
    return false;
  }
  int before = 0;
  int after = 0;
  for (sys_days d = sys_days(date) - days(7);
       year_month_day(d).month() == date.month(); d -= days(7)) {
    ++before;
  }
  for (sys_days d = sys_days(date) + days(7);
       year_month_day(d).month() == date.month(); d += days(7)) {
    ++after;
  }
  return ordinal > 0 ? before + 1 == ordinal : after + 1 == -ordinal;
}

struct Rule {
  std::string text;
  unsigned month;
  unsigned weekday;  // 0 = Sunday
  int ordinal;
};

const Rule kRules[] = {
    {"Rule A:", 1, 1, 3},   {"Rule B:", 2, 1, 3},   {"Rule C:", 2, 0, -1},
    {"Rule D:", 2, 0, 5},   {"Rule E:", 3, 0, -1},  {"Rule F:", 5, 0, 2},
    {"Rule G:", 5, 1, -1},  {"Rule H:", 8, 5, 5},   {"Rule I:", 9, 1, 1},
    {"Rule J:", 10, 6, -2}, {"Rule K:", 11, 4, 4},  {"Rule L:", 12, 3, -4},
    {"Rule M:", 6, 6, 2},   {"Rule N:", 11, 5, -1}, {"Rule O:", 2, 1, -1},
};

void WriteBoard(const fs::path& board) {
  fs::create_directories(board / "DATA");
  std::ofstream(board / "KESTOVAR.CFG", std::ios::binary)
      << "DATAPATH=C:\\DATA\r\nCATEGORIES=B D H I R S\r\n"
         "OUTFILE=C:\\DAY.TXT\r\n";
}

TEST(DataEndToEndTest, WeekdayRulesAreTakenOnTheirDaysInTwoYears) {
  if (!HaveCommand("faketime")) GTEST_SKIP() << "faketime is not installed";
  // kestovar takes a tenth of a second for a run (its tones), so the days
  // are run on several copies of the board at once.
  constexpr int kBoards = 8;
  for (int y : {2026, 2028}) {
    SCOPED_TRACE(y);
    const std::string year = std::to_string(y);
    ScopedTempDir folder;
    std::vector<fs::path> boards;
    for (int b = 0; b < kBoards; ++b) {
      fs::path board = folder.path() / std::to_string(b);
      WriteBoard(board);
      // Rules with no lasting form (the last of February) are resolved
      // for the year given.
      ChildResult imported =
          RunIn(board, {kData, "import", "calendar", "--year", year, "DATA",
                        std::string(kTestData) + "/weekday_rules.cal"});
      ASSERT_EQ(imported.status, 0) << imported.out;
      EXPECT_NE(imported.out.find("Not imported: 0\n"), std::string::npos)
          << imported.out;
      imported = RunIn(board, {kData, "import", "ics", "--year", year, "DATA",
                               std::string(kTestData) + "/club.ics"});
      ASSERT_EQ(imported.status, 0) << imported.out;
      boards.push_back(board);
    }
    ChildResult check = RunIn(
        boards[0],
        {kData, "check", "--config", (boards[0] / "KESTOVAR.CFG").string()});
    // Months the rules leave out have no file; nothing else is reported.
    for (const char* name : {"ZENTA.APR", "ZENTA.JUL"}) {
      EXPECT_NE(check.out.find(std::string(name) + ": not found"),
                std::string::npos)
          << check.out;
    }
    EXPECT_EQ(check.out.find(":1"), std::string::npos) << check.out;

    std::vector<year_month_day> dates;
    for (sys_days d = sys_days(std::chrono::year(y) / January / 1);
         year_month_day(d).year() == std::chrono::year(y); d += days(1)) {
      dates.emplace_back(d);
    }
    std::map<std::string, int> taken;
    const std::string clock = year + "-01-01 08:00:00";
    for (std::size_t first = 0; first < dates.size(); first += kBoards) {
      std::vector<ChildProcess> runs;
      std::vector<std::string> whens;
      for (std::size_t i = first; i < std::min(dates.size(), first + kBoards);
           ++i) {
        std::string when = std::to_string(unsigned(dates[i].month())) + "/" +
                           std::to_string(unsigned(dates[i].day()));
        whens.push_back(when);
        runs.push_back(
            Start(boards[i - first], {"faketime", clock, kKestovar, when}));
      }
      for (std::size_t k = 0; k < runs.size(); ++k) {
        ChildResult run = runs[k].Finish();
        ASSERT_EQ(run.status, 0) << whens[k] << run.out;
        year_month_day date = dates[first + k];
        std::string bulletin = ReadFile(boards[k] / "DAY.TXT");
        for (const Rule& rule : kRules) {
          bool shown = bulletin.find(rule.text) != std::string::npos;
          bool expected =
              IsRuleDay(date, rule.month, rule.weekday, rule.ordinal);
          EXPECT_EQ(shown, expected) << rule.text << " on " << whens[k];
          if (shown) ++taken[rule.text];
        }
        if (IsRuleDay(date, 11, 4, 4)) {
          EXPECT_NE(bulletin.find("November (with a continuation line)"),
                    std::string::npos);
        }
      }
    }
    // Every rule but the fifth ones is taken exactly once a year.
    for (const Rule& rule : kRules) {
      if (rule.ordinal == 5) continue;
      EXPECT_EQ(taken[rule.text], 1) << rule.text;
    }
  }
}

// A club's calendar as it changes through a year: `master` ends the
// meetings' event, `more` is further events.
std::string ClubCalendar(const std::string& master, const std::string& more) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//club//EN\r\n"
         "BEGIN:VEVENT\r\nUID:meet@club\r\nDTSTART;VALUE=DATE:20260105\r\n"
         "RRULE:FREQ=MONTHLY;BYDAY=1MO\r\nSUMMARY:Club meeting tonight\r\n" +
         master + "END:VEVENT\r\n" + more +
         "BEGIN:VEVENT\r\nUID:fair@club\r\nDTSTART;VALUE=DATE:20260612\r\n"
         "SUMMARY:Summer fair in the park\r\nEND:VEVENT\r\n"
         "END:VCALENDAR\r\n";
}

TEST(DataEndToEndTest, ANightlyImportKeepsTheBoardInStepWithItsCalendar) {
  ScopedTempDir folder;
  const fs::path board = folder.path();
  WriteBoard(board);
  WriteFile(board / "DATA" / "ZENTA.LCL", "R0612     Typed by hand\r\n");
  WriteFile(board / "club.ics", ClubCalendar("", ""));
  auto import = [&](const std::string& year, const std::string& file,
                    bool dry_run = false) {
    std::vector<std::string> command = {kData, "import", "ics", "--year", year};
    if (dry_run) command.push_back("--dry-run");
    command.insert(command.end(), {"DATA", file});
    ChildResult run = RunIn(board, command);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  auto meetings = [&] {
    std::string days;
    std::istringstream lines(ReadFile(board / "DATA" / "ZENTA.LCL"));
    for (std::string line; std::getline(lines, line);) {
      days += line.substr(1, 4) + (line.find("fair") != line.npos ? "F" : "") +
              (line.find("hand") != line.npos ? "H" : "") + " ";
    }
    return days;
  };
  import("2026", "club.ics");
  EXPECT_EQ(meetings(),
            "0612H 0105 0202 0302 0406 0504 0601 0706 0803 0907 1005 1102 "
            "1207 0612F ");

  // March cancelled, April moved; named by its full path this time.
  WriteFile(board / "club.ics",
            ClubCalendar("EXDATE;VALUE=DATE:20260302\r\n",
                         "BEGIN:VEVENT\r\nUID:meet@club\r\n"
                         "RECURRENCE-ID;VALUE=DATE:20260406\r\n"
                         "DTSTART;VALUE=DATE:20260408\r\n"
                         "SUMMARY:Club meeting tonight\r\nEND:VEVENT\r\n"));
  const std::string before = ReadFile(board / "DATA" / "ZENTA.LCL");
  const std::string dry = import("2026", (board / "club.ics").string(), true);
  EXPECT_NE(dry.find("Would write:\n  ZENTA.LCL: 1 reminder\n"
                     "Records that would be written: 1\n"
                     "Would remove (no longer in their source): 2\n"),
            std::string::npos)
      << dry;
  EXPECT_EQ(ReadFile(board / "DATA" / "ZENTA.LCL"), before);
  import("2026", (board / "club.ics").string());
  EXPECT_EQ(meetings(),
            "0612H 0105 0202 0504 0601 0706 0803 0907 1005 1102 1207 0612F "
            "0408 ");

  // The next year: its meetings, and the fair of 2026 gone.
  const std::string out = import("2027", "club.ics");
  EXPECT_NE(out.find("Single events not in 2027, left out: 2"),
            std::string::npos)
      << out;
  EXPECT_EQ(meetings(),
            "0612H 0104 0201 0301 0405 0503 0607 0705 0802 0906 1004 1101 "
            "1206 ");
  ChildResult check = RunIn(board, {kData, "check", "DATA"});
  EXPECT_EQ(check.out.find("ZENTA.LCL:"), std::string::npos) << check.out;
}

TEST(DataEndToEndTest, SampleBoardChecksCleanAndSurvivesTheCsvRoundTrip) {
  const fs::path data = fs::path(kSampleBoard) / "BBS/DATA";
  ChildResult check = RunIn(data, {kData, "check", "."});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "");
  check = RunIn(kSampleBoard, {kData, "check", "--config", "KESTOVAR.CFG"});
  EXPECT_EQ(check.status, 0) << check.out;

  ScopedTempDir copy;
  ChildResult exported = RunIn(data, {kData, "export", "csv", "."});
  ASSERT_EQ(exported.status, 0);
  std::ofstream(copy.path() / "board.csv", std::ios::binary) << exported.out;
  fs::create_directory(copy.path() / "DATA");
  ChildResult imported =
      RunIn(copy.path(), {kData, "import", "csv", "DATA", "board.csv"});
  ASSERT_EQ(imported.status, 0) << imported.out;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    std::string name = entry.path().filename().string();
    if (name == "ZENTA.BIR" || name.rfind("ZN", 0) == 0) continue;
    ++files;
    EXPECT_EQ(ReadFile(copy.path() / "DATA" / name), ReadFile(entry.path()))
        << name;
  }
  EXPECT_EQ(files, 13);
}

// Cyrillic, Greek and Thai (tests/data/languages.cal) imported into a
// code page 866 board: kestovar copies the bytes into its bulletin, and
// kestovar-view --codepage 866 shows the Russian as it was written; what
// the page lacks (the Ukrainian "і", Greek, Thai) comes out
// transliterated, and no "?" anywhere.
TEST(DataEndToEndTest, CodePage866RoundTripKeepsCyrillic) {
  ScopedTempDir board;
  fs::create_directories(board.path() / "DATA");
  std::ofstream(board.path() / "KESTOVAR.CFG", std::ios::binary)
      << "DATAPATH=C:\\DATA\r\nCATEGORIES=B D H I R S\r\n"
         "OUTFILE=C:\\DAY.BBS\r\n";
  const std::string source = (fs::path(kTestData) / "languages.cal").string();
  ChildResult imported =
      RunIn(board.path(),
            {kData, "import", "calendar", "--codepage", "866", "DATA", source});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("Characters dropped (no transliteration): 0"),
            std::string::npos)
      << imported.out;
  // The months the fixture has no entries for are all check finds.
  ChildResult check =
      RunIn(board.path(), {kData, "check", "--codepage", "866", "DATA"});
  std::istringstream findings(check.out);
  int missing_months = 0;
  for (std::string line; std::getline(findings, line);) {
    EXPECT_NE(line.find(": not found: "), std::string::npos) << line;
    ++missing_months;
  }
  EXPECT_EQ(missing_months, 8);

  struct Day {
    const char* date;
    const char* shown;  // UTF-8
  } days[] = {
      {"2/8",
       "\xD0\x94\xD0\xB5\xD0\xBD\xD1\x8C \xD1\x80\xD0\xBE\xD1\x81"
       "\xD1\x81\xD0\xB8\xD0\xB9\xD1\x81\xD0\xBA\xD0\xBE\xD0\xB9 "
       "\xD0\xBD\xD0\xB0\xD1\x83\xD0\xBA\xD0\xB8"},
      {"8/24",
       "\xD0\x94\xD0\xB5\xD0\xBD\xD1\x8C \xD0\x9D\xD0\xB5\xD0\xB7"
       "\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xB6\xD0\xBD\xD0\xBE\xD1\x81"
       "\xD1\x82i \xD0\xA3\xD0\xBA\xD1\x80\xD0\xB0\xD1\x97\xD0\xBD"
       "\xD0\xB8"},
      {"12/25", "Christougenna"},
      {"1/1", "wan khun pi him"},
  };
  for (const Day& day : days) {
    ChildResult run = RunIn(board.path(), {kKestovar, day.date});
    ASSERT_EQ(run.status, 0) << day.date << run.err;
    ChildResult text = RunIn(board.path(), {kViewer, "--codepage", "866",
                                            "--to", "text", "DAY.BBS"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find(day.shown), std::string::npos) << day.date << ":\n"
                                                           << text.out;
    EXPECT_EQ(text.out.find('?'), std::string::npos) << text.out;
  }
}

// Every file of Debian's calendar data (package "calendar", which
// scripts/test installs): no record is only "?" and each "?" written
// stands for a "?" of the source, whatever the script of the text.
TEST(DataEndToEndTest, EverySystemCalendarFileImportsWithoutQuestionMarks) {
  const fs::path system = "/usr/share/calendar";
  if (!fs::is_directory(system)) GTEST_SKIP() << "calendar is not installed";
  ScopedTempDir board;
  fs::create_directories(board.path() / "DATA");
  std::vector<std::string> command = {kData,    "import", "calendar",
                                      "--year", "2026",   "DATA"};
  std::vector<std::string> source_lines;
  for (const auto& entry : fs::recursive_directory_iterator(system)) {
    if (!entry.is_regular_file()) continue;
    command.push_back(entry.path().string());
    std::istringstream lines(ReadFile(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      if (line.find('?') != std::string::npos) source_lines.push_back(line);
    }
  }
  ChildResult imported = RunIn(board.path(), command);
  ASSERT_EQ(imported.status, 0) << imported.err;
  int records = 0;
  for (const auto& file : fs::directory_iterator(board.path() / "DATA")) {
    // The manifest of the sources is no almanac file.
    if (file.path().filename().string().starts_with(".")) continue;
    std::istringstream lines(ReadFile(file.path()));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ASSERT_GE(line.size(), 11u) << line;
      const std::string text = line.substr(10);
      ++records;
      EXPECT_NE(text.find_first_not_of("? "), std::string::npos) << line;
      for (std::size_t at = text.find('?'); at != std::string::npos;
           at = text.find('?', at + 1)) {
        // The few characters before it, with it, as the source has them
        // (the ASCII there is written as it is).
        const std::size_t from = at >= 8 ? at - 8 : 0;
        const std::string piece = text.substr(from, at + 1 - from);
        bool in_source = false;
        for (const std::string& source : source_lines) {
          in_source = in_source || source.find(piece) != std::string::npos;
        }
        EXPECT_TRUE(in_source) << file.path().filename() << ": " << line;
      }
    }
  }
  EXPECT_GT(records, 6000);
}

}  // namespace
}  // namespace kestovar
