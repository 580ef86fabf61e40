/*
 * Checks the slot that holds the name of one file to remove, and the removal itself. The slot is
 * shared by the whole process and the first check expects it empty, so both tests end with nothing
 * registered.
 */
#include "host/pending_removal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace kestovar {
namespace {

TEST(PendingRemovalTest, HoldsOneNameAtATime) {
  EXPECT_EQ(PendingRemoval(), nullptr);
  ASSERT_TRUE(SetPendingRemoval("first"));
  ASSERT_TRUE(SetPendingRemoval("second"));
  EXPECT_STREQ(PendingRemoval(), "second");
  ClearPendingRemoval("first");  // not the registered name: stays
  EXPECT_STREQ(PendingRemoval(), "second");
  ClearPendingRemoval("second");
  EXPECT_EQ(PendingRemoval(), nullptr);

  std::string longest(kPendingRemovalCapacity, 'n');
  EXPECT_TRUE(SetPendingRemoval(longest.c_str()));
  EXPECT_EQ(PendingRemoval(), longest);
  // One byte too many is refused, and the name held before is dropped as well, because the slot is
  // disarmed before the length is checked.
  EXPECT_FALSE(SetPendingRemoval((longest + "n").c_str()));
  EXPECT_EQ(PendingRemoval(), nullptr);
}

TEST(PendingRemovalTest, RemovesTheFileAndKeepsErrno) {
  char name[] = "/tmp/kestovar-pending-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_TRUE(SetPendingRemoval(name));
  errno = EINTR;
  RemovePendingFile();
  EXPECT_EQ(errno, EINTR);
  EXPECT_NE(access(name, F_OK), 0);
  EXPECT_EQ(PendingRemoval(), nullptr);
  RemovePendingFile();  // an empty slot: nothing happens
  std::remove(name);
}

}  // namespace
}  // namespace kestovar
