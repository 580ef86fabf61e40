/*
 * Checks the errno mapping against literal error numbers, and that a thrown Failure carries both
 * its number and its path.
 */
#include "base/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace kestovar {
namespace {

TEST(FailureTest, HostErrorsMapToTheProgramsNumbers) {
  // The numbers are written out, not taken from the enum, so a changed enum value fails here. The
  // rows with parent_missing set for ENOTDIR and EBUSY show that the flag matters for ENOENT
  // alone.
  struct Case {
    int errnum;
    bool parent_missing;
    int number;
  } cases[] = {
      {ENOENT, true, 76},  {ENOENT, false, 53},       {ENOTDIR, false, 76},
      {ENOTDIR, true, 76}, {EACCES, false, 70},       {EPERM, false, 70},
      {EROFS, false, 70},  {ENOSPC, false, 61},       {EIO, false, 57},
      {EISDIR, false, 75}, {EMFILE, false, 67},       {ENFILE, false, 67},
      {ENOMEM, false, 7},  {ENAMETOOLONG, false, 64}, {ENXIO, false, 68},
      {ENODEV, false, 68}, {ELOOP, false, 75},        {EFBIG, false, 75},
      {EINVAL, false, 75}, {EBUSY, true, 75},         {0, false, 75},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumberFromErrno(c.errnum, c.parent_missing), c.number)
        << std::strerror(c.errnum)
        << (c.parent_missing ? ", parent missing" : "");
  }
#ifdef EDQUOT  // POSIX, not in Windows' C run time
  EXPECT_EQ(ErrorNumberFromErrno(EDQUOT), 61);
#endif
}

TEST(FailureTest, ThrowErrnoCarriesTheNumberAndThePath) {
  try {
    ThrowErrno(ENOSPC, "BBS/FACTS.BBS");
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), kDiskFull);
    EXPECT_NE(std::string(failure.what()).find("BBS/FACTS.BBS"),
              std::string::npos);
    return;
  }
  // Reached only when ThrowErrno() returns, as the handler leaves the test early.
  FAIL() << "nothing thrown";
}

}  // namespace
}  // namespace kestovar
