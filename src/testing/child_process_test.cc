#include "testing/child_process.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "testing/scoped_temp_dir.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

ChildResult Shell(const std::string& script, const ChildOptions& options) {
  return RunChild({"sh", "-c", script}, options);
}

TEST(ChildProcessTest, InputFolderEnvironmentAndStreams) {
  ScopedTempDir dir;
  ChildOptions options;
  options.dir = dir.path();
  options.input = "typed\nkeys";
  options.environment = {{"KV_FIRST", "set"}, {"KV_LATER", "set"}};
  options.prepare = [] { setenv("KV_LATER", "prepared", 1); };
  options.separate_errors = true;
  const ChildResult run = Shell(
      "cat; echo \"$KV_FIRST $KV_LATER\" >&2; pwd -P >&2; exit 3", options);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "typed\nkeys");
  EXPECT_EQ(run.err,
            "set prepared\n" + fs::canonical(dir.path()).string() + "\n");

  // Without separate_errors, standard error stays the test's.
  options.separate_errors = false;
  const ChildResult joined = Shell("echo out; exit 0", options);
  EXPECT_EQ(joined.status, 0);
  EXPECT_EQ(joined.out, "out\n");
  EXPECT_EQ(joined.err, "");
}

// More than a pipe holds on standard error before anything on standard
// output: reading one stream only would never end.
TEST(ChildProcessTest, BothStreamsAreReadTogether) {
  ChildOptions options;
  options.separate_errors = true;
  const ChildResult run =
      Shell("head -c 300000 /dev/zero >&2; head -c 200000 /dev/zero", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.size(), 200000u);
  EXPECT_EQ(run.err.size(), 300000u);
}

TEST(ChildProcessTest, StatusOfSignalsAndOfChildrenThatCannotStart) {
  EXPECT_EQ(Shell("kill -TERM $$", {}).status, 128 + 15);
  ChildOptions nowhere;
  nowhere.dir = "/no/such/folder";
  EXPECT_EQ(Shell("exit 0", nowhere).status, 120);
  EXPECT_EQ(RunChild({"kestovar-no-such-program"}).status, 122);
}

TEST(ChildProcessTest, ChildrenRunSideBySide) {
  ChildOptions a;
  a.input = "a\n";
  ChildOptions b;
  b.input = "b\n";
  ChildProcess first({"sh", "-c", "read line; echo first $line"}, a);
  ChildProcess second({"sh", "-c", "read line; echo second $line"}, b);
  EXPECT_EQ(second.Finish().out, "second b\n");
  EXPECT_EQ(first.Finish().out, "first a\n");
}

}  // namespace
}  // namespace kestovar
