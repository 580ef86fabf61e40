#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/failure.h"
#include "testing/failure_testing.h"

namespace kestovar {
namespace {

std::string ReadAll(InputFile& file, std::size_t chunk) {
  std::string contents;
  std::vector<char> buffer(chunk);
  while (std::size_t n = file.Read(buffer.data(), buffer.size())) {
    contents.append(buffer.data(), n);
  }
  return contents;
}

TEST(MemoryFileSystemTest, EntriesAndListing) {
  MemoryFileSystem fs;
  fs.AddFile("./BBS/DATA/ZENTA.BIR", "users");
  fs.AddDirectory("BBS/DISP");
  fs.AddFile("/srv/X", "");
  EXPECT_EQ(fs.Kind("BBS/DATA/ZENTA.BIR"), EntryKind::kFile);
  EXPECT_EQ(fs.Kind("./BBS//DATA"), EntryKind::kDirectory);
  EXPECT_EQ(fs.Kind("."), EntryKind::kDirectory);
  EXPECT_EQ(fs.Kind("/srv"), EntryKind::kDirectory);
  EXPECT_EQ(fs.Kind("BBS/DATA/ZENTA.LCL"), EntryKind::kNone);

  std::vector<std::string> names = fs.List("BBS");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DATA", "DISP"}));
  EXPECT_EQ(fs.List("."), std::vector<std::string>{"BBS"});
  EXPECT_EQ(fs.List("/srv"), std::vector<std::string>{"X"});
  EXPECT_EQ(fs.Contents("BBS/DATA/ZENTA.BIR"), "users");
  EXPECT_EQ(fs.Contents("BBS/DATA"), std::nullopt);
}

TEST(MemoryFileSystemTest, OpenFailuresAsOnDisk) {
  MemoryFileSystem fs;
  fs.AddFile("BBS/DATA/ZENTA.BIR", "users");
  struct Case {
    const char* path;
    int read_number;
    int write_number;  // 0: creating works
  } cases[] = {
      {"BBS/DATA/ZENTA.LCL", kFileNotFound, 0},
      {"BBS/NONE/ZENTA.BIR", kPathNotFound, kPathNotFound},
      {"BBS/DATA/ZENTA.BIR/X", kPathNotFound, kPathNotFound},
      {"BBS/DATA", kPathFileAccessError, kPathFileAccessError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureNumberOf([&] { fs.OpenForReading(c.path); }),
              c.read_number)
        << c.path;
    EXPECT_EQ(FailureNumberOf([&] { fs.CreateForWriting(c.path); }),
              c.write_number)
        << c.path;
  }
  fs.FailOpen("./BBS/DATA/ZENTA.BIR", kPermissionDenied);
  EXPECT_EQ(FailureNumberOf([&] { fs.OpenForReading("BBS/DATA/ZENTA.BIR"); }),
            kPermissionDenied);
  EXPECT_EQ(FailureNumberOf([&] { fs.CreateForWriting("BBS/DATA/ZENTA.BIR"); }),
            kPermissionDenied);
  EXPECT_EQ(fs.open_inputs(), 0);
  EXPECT_EQ(fs.open_outputs(), 0);
}

TEST(MemoryFileSystemTest, CreatesDirectoriesAsOnDisk) {
  MemoryFileSystem fs;
  fs.AddFile("FILE", "x");
  fs.CreateDirectory("NEW");
  fs.CreateDirectory("./NEW");
  EXPECT_EQ(fs.Kind("NEW"), EntryKind::kDirectory);
  fs.FailOpen("NEW/DENIED", kPermissionDenied);
  struct Case {
    const char* path;
    int number;
  } cases[] = {
      {"NODIR/SUB", kPathNotFound},
      {"FILE/SUB", kPathNotFound},
      {"FILE", kPathFileAccessError},
      {"NEW/DENIED", kPermissionDenied},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureNumberOf([&] { fs.CreateDirectory(c.path); }), c.number)
        << c.path;
    EXPECT_EQ(fs.Kind(c.path), c.number == kPathFileAccessError
                                   ? EntryKind::kFile
                                   : EntryKind::kNone)
        << c.path;
  }
}

TEST(MemoryFileSystemTest, ReadFailsOnceTheOffsetIsReached) {
  for (std::size_t chunk : {1, 3, 100}) {
    MemoryFileSystem fs;
    fs.AddFile("F", "0123456789");
    fs.FailReadAt("F", 4, kDeviceIoError);
    std::unique_ptr<InputFile> file = fs.OpenForReading("F");
    std::string got;
    int number = FailureNumberOf([&] { got = ReadAll(*file, chunk); });
    EXPECT_EQ(number, kDeviceIoError) << chunk;
    EXPECT_EQ(fs.open_inputs(), 1);
  }
  MemoryFileSystem fs;
  fs.AddFile("F", "0123");
  std::unique_ptr<InputFile> file = fs.OpenForReading("F");
  EXPECT_EQ(ReadAll(*file, 3), "0123");
  file.reset();
  EXPECT_EQ(fs.open_inputs(), 0);
}

TEST(MemoryFileSystemTest, WritesCountOnlyWhenCommitted) {
  MemoryFileSystem fs;
  fs.AddFile("OUT", "old");
  {
    std::unique_ptr<OutputFile> out = fs.CreateForWriting("OUT");
    out->Append("new");
    EXPECT_EQ(fs.Contents("OUT"), "old");
    EXPECT_EQ(fs.open_outputs(), 1);
  }
  EXPECT_EQ(fs.Contents("OUT"), "old");
  EXPECT_EQ(fs.open_outputs(), 0);

  std::unique_ptr<OutputFile> out = fs.CreateForWriting("OUT");
  out->Append("new");
  out->Append("er");
  out->Commit();
  EXPECT_EQ(fs.Contents("OUT"), "newer");
  EXPECT_EQ(fs.open_outputs(), 0);

  // Once committed, as on disk: Commit() again changes nothing and a
  // further Append() fails.
  out->Commit();
  EXPECT_EQ(fs.Contents("OUT"), "newer");
  EXPECT_EQ(fs.open_outputs(), 0);
  EXPECT_EQ(FailureNumberOf([&] { out->Append("x"); }), kBadFileMode);
  EXPECT_EQ(fs.Contents("OUT"), "newer");
}

TEST(MemoryFileSystemTest, WriteFailsPastTheOffset) {
  struct Case {
    std::size_t offset;
    std::vector<std::string> pieces;
    int fails_at_piece;  // -1: fails at Commit; pieces.size(): never
  } cases[] = {
      {5, {"ab", "cde", "f"}, 2},
      {5, {"ab", "cdef"}, 1},
      {5, {"abcde"}, -1},
      {0, {"a"}, 0},
      {0, {}, -1},
      {5, {"ab"}, 1},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.AddFile("OUT", "old");
    fs.FailWriteAt("OUT", c.offset, kDiskFull);
    std::unique_ptr<OutputFile> out = fs.CreateForWriting("OUT");
    int failed_at = static_cast<int>(c.pieces.size());
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      if (FailureNumberOf([&] { out->Append(c.pieces[i]); }) == kDiskFull) {
        failed_at = static_cast<int>(i);
        break;
      }
    }
    if (failed_at == static_cast<int>(c.pieces.size()) &&
        FailureNumberOf([&] { out->Commit(); }) == kDiskFull) {
      failed_at = -1;
    }
    EXPECT_EQ(failed_at, c.fails_at_piece) << "offset " << c.offset;
    if (failed_at != static_cast<int>(c.pieces.size())) {
      EXPECT_EQ(fs.Contents("OUT"), "old") << "offset " << c.offset;
    }
  }
}

}  // namespace
}  // namespace kestovar
