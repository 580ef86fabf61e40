#include "shell/complaints.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kestovar {
namespace {

TEST(ComplaintsTest, ALineAfterTheProgramsNameShownNotObeyed) {
  EXPECT_EQ(ComplaintLine("kestovar-data", "cannot read A\x1b[2J"),
            "kestovar-data: cannot read A?[2J\n");
  EXPECT_EQ(UsageErrorText("kestovar-view", "no FILE given"),
            "no FILE given (kestovar-view --help lists the options)");
}

TEST(ComplaintsTest, TheReasonInWords) {
  // The system's message first, then the failure's own words, then the
  // words of its number.
  EXPECT_EQ(ReasonOf(ErrnoFailure(EACCES, "/srv/bbs/KESTOVAR.CFG")),
            "Permission denied");
  EXPECT_EQ(ReasonOf(Failure(kPathFileAccessError, "the picture is too tall")),
            "the picture is too tall");
  EXPECT_EQ(ReasonOf(Failure(kPermissionDenied, "")), "permission denied");
  EXPECT_EQ(ReasonOf(Failure(kDiskFull, "x", "")), "disk full");
  EXPECT_EQ(ErrorWords(999), "error 999");
  EXPECT_EQ(FailureComplaint("cannot read F", ErrnoFailure(ENOENT, "F")),
            "cannot read F: No such file or directory");
}

TEST(ComplaintsTest, TheValidChoices) {
  EXPECT_EQ(ChoicesText("command", {"import", "check", "export"}),
            "the commands are import, check and export");
  EXPECT_EQ(ChoicesText("format", {"ics"}), "the formats are ics");
}

}  // namespace
}  // namespace kestovar
