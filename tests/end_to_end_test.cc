// The built program, run as the operator runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr char kBinary[] = KESTOVAR_BINARY;
constexpr char kSampleBoard[] = KESTOVAR_SAMPLE_BOARD;

// A scoped folder under the system's temporary directory.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (fs::temp_directory_path() / "kestovar-e2e-XXXXXX").string();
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Indented(const std::string& text) {
  return std::string(9, ' ') + text;
}

struct Result {
  int status = -1;
  std::string output;
};

// Runs the binary in `dir` with `args`, standard input from `input` and
// standard output to a file.
Result RunWithOutputToFile(const fs::path& dir,
                           const std::vector<std::string>& args,
                           const char* input) {
  const fs::path outputPath = dir / "screen.txt";
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    const int in = open(input, O_RDONLY);
    const int out =
        open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0) _exit(121);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(kBinary)};
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(kBinary, argv.data());
    _exit(122);
  }
  Result result;
  int raw = 0;
  waitpid(child, &raw, 0);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  result.output = ReadFile(outputPath);
  fs::remove(outputPath);
  return result;
}

TEST(EndToEndTest, ScreenGoesToStandardOutputWhenItIsNotATerminal) {
  TempDir board;
  fs::copy(kSampleBoard, board.path(), fs::copy_options::recursive);
  // Standard input at its end: the report's 2-second wait runs out.
  Result run = RunWithOutputToFile(board.path(), {"12/25"}, "/dev/null");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 24u) << run.output;
  EXPECT_TRUE(lines[0].starts_with("\u2554\u2550\u2550")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("\u2550\u2557")) << lines[0];
  EXPECT_TRUE(lines[23].starts_with("\u255A\u2550")) << lines[23];
  EXPECT_NE(lines[1].find(
                "KESTOVAR version 4.01, for Wildcat 4.x & 3.x BBS displays"),
            std::string::npos);
  EXPECT_NE(lines[6].find("Today is "), std::string::npos) << lines[6];
  EXPECT_NE(lines[6].find("December 25, "), std::string::npos) << lines[6];
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
  EXPECT_TRUE(fs::exists(board.path() / "BBS/DISP/FACTS.BBS"));
}

TEST(EndToEndTest, ConfigurationAndUnexpectedFailuresHaveTheirStatus) {
  TempDir empty;
  const fs::path key = empty.path() / "key";
  std::ofstream(key) << "k";
  Result missing = RunWithOutputToFile(empty.path(), {}, key.c_str());
  EXPECT_EQ(missing.status, 1);
  std::vector<std::string> lines = Lines(missing.output);
  ASSERT_EQ(lines.size(), 24u) << missing.output;
  EXPECT_EQ(lines[9],
            Indented("ERROR -- KESTOVAR.CFG file not found in current path."));
  EXPECT_EQ(lines[11],
            Indented("This file MUST BE PRESENT for the program to operate."));
  EXPECT_EQ(lines[15],
            Indented("See documentation for appropriate structure for file."));
  EXPECT_EQ(lines[0], "");

  TempDir board;
  std::ofstream(board.path() / "KESTOVAR.CFG")
      << "DATAPATH=C:\\DATA\r\nCATEGORIES=S\r\n"
         "OUTFILE=C:\\NO\\SUCH\\DIR\\FACTS.BBS\r\n";
  Result failed = RunWithOutputToFile(board.path(), {}, key.c_str());
  EXPECT_EQ(failed.status, 2);
  lines = Lines(failed.output);
  ASSERT_EQ(lines.size(), 24u) << failed.output;
  // Path not found (76): the last progress message again, on row 22.
  EXPECT_NE(lines[21].find("C:\\DATA\\ZENTA.DEC not found."), std::string::npos)
      << failed.output;
  EXPECT_EQ(lines[22], "\u2551" + std::string(77, ' ') + "\u2551");
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class Tmux {
 public:
  Tmux() : socket_("kestovar-e2e-" + std::to_string(getpid())) {}
  ~Tmux() { Run("kill-server 2>/dev/null"); }
  int Run(const std::string& command) {
    return std::system(
        ("env -u TMUX tmux -f /dev/null -L " + socket_ + " " + command)
            .c_str());
  }
  std::string Capture() {
    TempDir dir;
    const fs::path file = dir.path() / "pane";
    Run("capture-pane -p -t e2e > '" + file.string() + "'");
    return ReadFile(file);
  }

 private:
  std::string socket_;
};

bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(EndToEndTest, MissingSettingsScreenOnATerminalEndsAtAKey) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  const fs::path status = dir.path() / "status";
  Tmux tmux;
  ASSERT_EQ(tmux.Run("new-session -d -s e2e -x 80 -y 25 -c '" +
                     dir.path().string() + "' \"'" + kBinary +
                     "'; echo \\$? > status.tmp; mv status.tmp status; "
                     "sleep 60\""),
            0);
  std::string screen;
  ASSERT_TRUE(WaitFor([&] {
    screen = tmux.Capture();
    return screen.find("See documentation") != std::string::npos;
  })) << screen;
  const std::vector<std::string> rows = Lines(screen);
  ASSERT_GE(rows.size(), 16u) << screen;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::string expected;
    if (row == 9) {
      expected =
          Indented("ERROR -- KESTOVAR.CFG file not found in current path.");
    } else if (row == 11) {
      expected =
          Indented("This file MUST BE PRESENT for the program to operate.");
    } else if (row == 15) {
      expected =
          Indented("See documentation for appropriate structure for file.");
    }
    EXPECT_EQ(rows[row], expected) << "row " << row + 1;
  }
  EXPECT_FALSE(fs::exists(status));  // still waiting for a key
  tmux.Run("send-keys -t e2e x");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(status); }));
  EXPECT_EQ(ReadFile(status), "1\n");
}

TEST(EndToEndTest, InterruptRestoresTheTerminalAndEndsAsTheSignalDoes) {
  TempDir board;
  fs::copy(kSampleBoard, board.path(), fs::copy_options::recursive);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int person = -1;
  const pid_t child = forkpty(&person, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(board.path().c_str()) != 0) _exit(120);
    execl(kBinary, kBinary, static_cast<char*>(nullptr));
    _exit(122);
  }
  std::string shown;
  auto readSome = [&] {
    pollfd request{person, POLLIN, 0};
    char buffer[4096];
    while (poll(&request, 1, 10) > 0 && (request.revents & POLLIN)) {
      const ssize_t got = read(person, buffer, sizeof buffer);
      if (got <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(got));
    }
  };
  // The completion report waits 2 seconds: interrupt it.
  ASSERT_TRUE(WaitFor([&] {
    readSome();
    return shown.find("reminder") != std::string::npos;
  })) << shown;
  termios during{};
  tcgetattr(person, &during);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
  ASSERT_EQ(write(person, "\x03", 1), 1);  // Ctrl-C
  int raw = 0;
  ASSERT_TRUE(WaitFor([&] {
    readSome();
    return waitpid(child, &raw, WNOHANG) == child;
  }));
  readSome();
  ASSERT_TRUE(WIFSIGNALED(raw));
  EXPECT_EQ(WTERMSIG(raw), SIGINT);
  termios after{};
  tcgetattr(person, &after);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO),
            static_cast<tcflag_t>(ICANON | ECHO));
  EXPECT_TRUE(shown.ends_with("\x1b[0m\x1b[?25h\x1b[25;1H\r\n"))
      << shown.substr(shown.size() - 40);
  EXPECT_EQ(shown.find("\x1b[?1049h"),
            std::string::npos);  // no alternate screen
  close(person);
}

}  // namespace
