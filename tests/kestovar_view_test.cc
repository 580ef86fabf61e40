// Runs the built kestovar-view, with standard input that is no terminal.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/version.h"
#include "testing/file_bytes.h"
#include "testing/scoped_temp_dir.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_status = -1;
  std::string out;
  std::string err;
};

class KestovarViewTest : public ::testing::Test {
 protected:
  fs::path WriteFile(const std::string& name, const std::string& bytes) {
    fs::path path = dir_.path() / name;
    kestovar::WriteFile(path, bytes);
    return path;
  }

  Outcome Run(const std::string& arguments, const std::string& env = "") {
    fs::path out = dir_.path() / "stdout";
    fs::path err = dir_.path() / "stderr";
    std::string command = env + " '" + KESTOVAR_VIEW_BINARY + "' " + arguments +
                          " </dev/null >'" + out.string() + "' 2>'" +
                          err.string() + "'";
    int status = std::system(command.c_str());
    Outcome outcome;
    if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
  }

  ScopedTempDir dir_;
};

TEST_F(KestovarViewTest, ShowsTheFileAndPassesOverThePrompt) {
  fs::path file =
      WriteFile("FACTS.BBS", "@CLS@\r\n@0E@\xcd\xcd Today\r\n@0B@@PAUSE@\r\n");
  Outcome outcome = Run("'" + file.string() + "'");
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.out,
            "\x1b[0m\x1b[2J\x1b[H\n"
            "\x1b[0;93;40m\xe2\x95\x90\xe2\x95\x90 Today\n"
            "\x1b[0;96;40m[Press any key]\n"
            "\x1b[0m");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(KestovarViewTest, NoColorShowsBrightAsBoldAndBackgroundsReversed) {
  fs::path file = WriteFile("FACTS.BBS", "@1E@a@07@b\r\n");
  EXPECT_EQ(Run("'" + file.string() + "'", "NO_COLOR=1").out,
            "\x1b[0;1;7ma\x1b[0mb\n\x1b[0m");
  EXPECT_EQ(Run("'" + file.string() + "'", "NO_COLOR=").out,
            "\x1b[0;93;44ma\x1b[0;37;40mb\n\x1b[0m");
}

TEST_F(KestovarViewTest, UnreadableFilesAndUsage) {
  Outcome missing = Run("'" + (dir_.path() / "NONE.BBS").string() + "'");
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "kestovar-view: cannot read " +
                             (dir_.path() / "NONE.BBS").string() +
                             ": No such file or directory\n");

  Outcome directory = Run("'" + dir_.path().string() + "'");
  EXPECT_EQ(directory.exit_status, 1);
  EXPECT_EQ(directory.out, "");
  EXPECT_EQ(directory.err, "kestovar-view: cannot read " +
                               dir_.path().string() + ": Is a directory\n");

  Outcome help = Run("--help");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: kestovar-view [--to FORMAT]"))
      << help.out;
  EXPECT_EQ(help.err, "");

  Outcome version = Run("--version");
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_TRUE(version.out.starts_with("kestovar-view ")) << version.out;
  EXPECT_EQ(version.err, "");

  Outcome no_file = Run("");
  EXPECT_EQ(no_file.exit_status, 2);
  EXPECT_EQ(no_file.out, "");
  EXPECT_EQ(no_file.err, "kestovar-view: no FILE given\n" +
                             help.out.substr(0, help.out.find('\n') + 1));
}

TEST_F(KestovarViewTest, ConvertsIntoAFileReplacedOnlyWhenComplete) {
  fs::path file = WriteFile("FACTS.BBS", "@1E@<b>Hi</b>\r\n");
  fs::path page = WriteFile("today.html", "old page");
  Outcome html =
      Run("--to html -o '" + page.string() + "' '" + file.string() + "'");
  EXPECT_EQ(html.exit_status, 0) << html.err;
  EXPECT_EQ(html.out, "");
  const std::string written = ReadFile(page);
  EXPECT_NE(written.find("<span class=\"f14 b1\">&lt;b&gt;Hi&lt;/b&gt;</span>"),
            std::string::npos)
      << written;

  // A missing folder: nothing written, nothing left behind.
  Outcome missing_folder =
      Run("--to text -o '" + (dir_.path() / "no/x.txt").string() + "' '" +
          file.string() + "'");
  EXPECT_EQ(missing_folder.exit_status, 1);
  EXPECT_TRUE(missing_folder.err.starts_with("kestovar-view: cannot write "))
      << missing_folder.err;
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 4);  // FACTS.BBS, today.html, stdout, stderr

  Outcome version = Run("--version");
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, "kestovar-view " KESTOVAR_VERSION "\n");
}

}  // namespace
}  // namespace kestovar
