// kestovar-data and kestovar, both built, on a board in a temporary
// folder: imported weekday rules are taken by kestovar on exactly the days
// they name, for every day of two years; check and the CSV round trip on
// the sample board.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr char kKestovar[] = KESTOVAR_BINARY;
constexpr char kData[] = KESTOVAR_DATA_BINARY;
constexpr char kSampleBoard[] = KESTOVAR_SAMPLE_BOARD;
constexpr char kTestData[] = KESTOVAR_TEST_DATA;

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (fs::temp_directory_path() / "kestovar-data-e2e-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Result {
  int status = -1;
  std::string output;
};

// Runs `command` in `dir` with a key waiting on standard input (so that
// kestovar's waits end at their first check), standard output to a pipe,
// standard error to the test's.
struct Started {
  pid_t child = -1;
  int out = -1;
};

Started Start(const fs::path& dir, const std::vector<std::string>& command) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  if (write(in[1], "k", 1) != 1) return {};
  close(in[1]);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("TZ", "UTC", 1);
    // The sanitizers' run-time wants to be first among preloaded
    // libraries; libfaketime is preloaded before it.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    std::vector<char*> argv;
    for (const std::string& arg : command) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(122);
  }
  close(in[0]);
  close(out[1]);
  return {child, out[0]};
}

Result Finish(const Started& started) {
  Result result;
  char buffer[4096];
  for (ssize_t got; (got = read(started.out, buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(started.out);
  int raw = 0;
  waitpid(started.child, &raw, 0);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return result;
}

Result RunIn(const fs::path& dir, const std::vector<std::string>& command) {
  return Finish(Start(dir, command));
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
    TempDir folder;
    std::vector<fs::path> boards;
    for (int b = 0; b < kBoards; ++b) {
      fs::path board = folder.path() / std::to_string(b);
      WriteBoard(board);
      // Rules with no lasting form (the last of February) are resolved
      // for the year given.
      Result imported =
          RunIn(board, {kData, "import", "calendar", "--year", year, "DATA",
                        std::string(kTestData) + "/weekday_rules.cal"});
      ASSERT_EQ(imported.status, 0) << imported.output;
      EXPECT_NE(imported.output.find("Not imported: 0\n"), std::string::npos)
          << imported.output;
      imported = RunIn(board, {kData, "import", "ics", "--year", year, "DATA",
                               std::string(kTestData) + "/club.ics"});
      ASSERT_EQ(imported.status, 0) << imported.output;
      boards.push_back(board);
    }
    Result check = RunIn(boards[0], {kData, "check", "--config",
                                     (boards[0] / "KESTOVAR.CFG").string()});
    // Months the rules leave out have no file; nothing else is reported.
    for (const char* name : {"ZENTA.APR", "ZENTA.JUL"}) {
      EXPECT_NE(check.output.find(std::string(name) + ": not found"),
                std::string::npos)
          << check.output;
    }
    EXPECT_EQ(check.output.find(":1"), std::string::npos) << check.output;

    std::vector<year_month_day> dates;
    for (sys_days d = sys_days(std::chrono::year(y) / January / 1);
         year_month_day(d).year() == std::chrono::year(y); d += days(1)) {
      dates.emplace_back(d);
    }
    std::map<std::string, int> taken;
    const std::string clock = year + "-01-01 08:00:00";
    for (std::size_t first = 0; first < dates.size(); first += kBoards) {
      std::vector<Started> runs;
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
        Result run = Finish(runs[k]);
        ASSERT_EQ(run.status, 0) << whens[k] << run.output;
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

TEST(DataEndToEndTest, SampleBoardChecksCleanAndSurvivesTheCsvRoundTrip) {
  const fs::path data = fs::path(kSampleBoard) / "BBS/DATA";
  Result check = RunIn(data, {kData, "check", "."});
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output, "");
  check = RunIn(kSampleBoard, {kData, "check", "--config", "KESTOVAR.CFG"});
  EXPECT_EQ(check.status, 0) << check.output;

  TempDir copy;
  Result exported = RunIn(data, {kData, "export", "csv", "."});
  ASSERT_EQ(exported.status, 0);
  std::ofstream(copy.path() / "board.csv", std::ios::binary) << exported.output;
  fs::create_directory(copy.path() / "DATA");
  Result imported =
      RunIn(copy.path(), {kData, "import", "csv", "DATA", "board.csv"});
  ASSERT_EQ(imported.status, 0) << imported.output;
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

}  // namespace
