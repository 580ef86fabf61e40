// The Windows file system against the real Win32 calls (under Wine in the
// tests here): safe replacement, the error numbers, UTF-8 names, and the
// drive form through DosFiles.
#include "host/disk_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>
// The Win32 macro would rename FileSystem::CreateDirectory here.
#undef CreateDirectory

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/failure.h"
#include "host/pending_removal.h"
#include "host/windows/windows_error.h"
#include "testing/failure_testing.h"
#include "testing/file_bytes.h"
#include "testing/scoped_temp_dir.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

class WindowsDiskTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return Utf8(dir_.path() / FromUtf8(name));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names = disk_.List(Utf8(dir_.path()));
    std::sort(names.begin(), names.end());
    return names;
  }
  void Replace(const std::string& path, const std::string& contents) {
    std::unique_ptr<OutputFile> out = disk_.CreateForWriting(path);
    out->Append(contents);
    out->Commit();
  }

  ScopedTempDir dir_;
  mutable DiskFileSystem disk_;
};

TEST_F(WindowsDiskTest, ReplacesOnlyOnCommitAndLeavesNoTemporaryFile) {
  const std::string target = Path("FACTS.BBS");
  WriteFile(target, "old bulletin");
  std::unique_ptr<OutputFile> out = disk_.CreateForWriting(target);
  std::string expected;
  for (std::size_t size : {10u, 70000u, 1u, 65536u, 300000u}) {
    const std::string piece(size, static_cast<char>('a' + size % 26));
    out->Append(piece);
    expected += piece;
  }
  EXPECT_EQ(ReadFile(target), "old bulletin");
  const std::vector<std::string> during = Names();
  ASSERT_EQ(during.size(), 2u);
  EXPECT_TRUE(during[0].starts_with(".FACTS.BBS.")) << during[0];
  ASSERT_NE(PendingRemoval(), nullptr);
  EXPECT_EQ(FromUtf8(PendingRemoval()).filename(), FromUtf8(during[0]));

  out->Commit();
  EXPECT_EQ(ReadFile(target), expected);
  EXPECT_EQ(Names(), std::vector<std::string>{"FACTS.BBS"});
  EXPECT_EQ(PendingRemoval(), nullptr);

  // A new file, and one given in another case: the same file.
  Replace(Path("NEW.BBS"), "first");
  Replace(Path("new.bbs"), "second");
  EXPECT_EQ(ReadFile(Path("NEW.BBS")), "second");
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(WindowsDiskTest, FailuresKeepThePreviousFileAndLeaveNothing) {
  const std::string target = Path("FACTS.BBS");
  WriteFile(target, "old bulletin");
  { disk_.CreateForWriting(target)->Append(std::string(200000, 'x')); }
  EXPECT_EQ(ReadFile(target), "old bulletin");
  EXPECT_EQ(Names(), std::vector<std::string>{"FACTS.BBS"});

  // A read-only bulletin is not replaced.
  ASSERT_TRUE(
      SetFileAttributesW(fs::path(target).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FailureNumberOf([&] { Replace(target, "new"); }),
            kPermissionDenied);
  SetFileAttributesW(fs::path(target).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(target), "old bulletin");

  // A bulletin that another program holds open without sharing it.
  HANDLE held = CreateFileW(fs::path(target).c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_NE(FailureNumberOf([&] { Replace(target, "new"); }), 0);
  CloseHandle(held);
  EXPECT_EQ(ReadFile(target), "old bulletin");
  EXPECT_EQ(Names(), std::vector<std::string>{"FACTS.BBS"});
}

// What an interrupt's handler does while a bulletin is being written: the
// temporary file goes although it is open, and the commit then fails.
TEST_F(WindowsDiskTest, PendingRemovalTakesTheOpenTemporaryFile) {
  const std::string target = Path("FACTS.BBS");
  WriteFile(target, "old bulletin");
  std::unique_ptr<OutputFile> out = disk_.CreateForWriting(target);
  out->Append(std::string(100000, 'x'));
  ASSERT_NE(PendingRemoval(), nullptr);
  RemovePendingFile();
  EXPECT_EQ(PendingRemoval(), nullptr);
  EXPECT_NE(FailureNumberOf([&] { out->Commit(); }), 0);
  out.reset();
  EXPECT_EQ(ReadFile(target), "old bulletin");
  EXPECT_EQ(Names(), std::vector<std::string>{"FACTS.BBS"});
}

TEST_F(WindowsDiskTest, FailuresHaveTheProgramsNumbers) {
  WriteFile(Path("FILE"), "x");
  disk_.CreateDirectory(Path("SUB"));
  struct Case {
    std::string path;
    int number;
  } read_cases[] = {
      {Path("MISSING"), kFileNotFound},
      {Path("NODIR/FILE"), kPathNotFound},
      {Path("SUB"), kPathFileAccessError},
      {Path("BAD<NAME>"), kBadFileName},
  };
  for (const Case& c : read_cases) {
    EXPECT_EQ(FailureNumberOf([&] { disk_.OpenForReading(c.path); }), c.number)
        << c.path;
  }
  EXPECT_EQ(FailureNumberOf([&] { Replace(Path("NODIR/FACTS.BBS"), "x"); }),
            kPathNotFound);
  EXPECT_EQ(FailureNumberOf([&] { Replace(Path("SUB"), "x"); }),
            kPathFileAccessError);
  EXPECT_EQ(FailureNumberOf([&] { disk_.CreateDirectory(Path("SUB")); }), 0);
  EXPECT_EQ(FailureNumberOf([&] { disk_.CreateDirectory(Path("FILE")); }),
            kPathFileAccessError);
  EXPECT_EQ(FailureNumberOf([&] { disk_.CreateDirectory(Path("NO/SUB")); }),
            kPathNotFound);
  EXPECT_EQ(disk_.Kind(Path("FILE")), EntryKind::kFile);
  EXPECT_EQ(disk_.Kind(Path("SUB")), EntryKind::kDirectory);
  EXPECT_EQ(disk_.Kind(Path("MISSING")), EntryKind::kNone);
}

TEST(WindowsErrorTest, WindowsErrorsMapToTheProgramsNumbers) {
  struct Case {
    DWORD error;
    int number;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, 53},
      {ERROR_PATH_NOT_FOUND, 76},
      {ERROR_INVALID_DRIVE, 76},
      {ERROR_ACCESS_DENIED, 70},
      {ERROR_SHARING_VIOLATION, 70},
      {ERROR_WRITE_PROTECT, 70},
      {ERROR_DISK_FULL, 61},
      {ERROR_HANDLE_DISK_FULL, 61},
      {ERROR_NOT_READY, 71},
      {ERROR_CRC, 72},
      {ERROR_WRITE_FAULT, 57},
      {ERROR_TOO_MANY_OPEN_FILES, 67},
      {ERROR_NOT_ENOUGH_MEMORY, 7},
      {ERROR_INVALID_NAME, 64},
      {ERROR_FILENAME_EXCED_RANGE, 64},
      {ERROR_BROKEN_PIPE, 68},
      {ERROR_ALREADY_EXISTS, 75},
      {ERROR_OPERATION_ABORTED, 75},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumberFromWindowsError(c.error), c.number) << c.error;
  }
  const Failure failure = WindowsFailure(ERROR_DISK_FULL, "C:/BBS/FACTS.BBS");
  EXPECT_EQ(failure.number(), kDiskFull);
  EXPECT_EQ(failure.path(), "C:/BBS/FACTS.BBS");
  EXPECT_FALSE(failure.detail().empty());
}

TEST_F(WindowsDiskTest, NamesAreUtf8) {
  const std::string name = "N\xC3\xA4sta \xE2\x9C\x93.txt";  // Nästa ✓.txt
  Replace(Path(name), "x");
  EXPECT_EQ(Names(), std::vector<std::string>{name});
  EXPECT_EQ(ReadFile(dir_.path() / FromUtf8(name)), "x");
  EXPECT_EQ(disk_.Kind(Path(name)), EntryKind::kFile);
}

// A drive letter with no DRIVE line is the machine's drive, in any case;
// a DRIVE line maps the letter to a folder.
TEST_F(WindowsDiskTest, DriveFormNamesTheMachinesDrives) {
  disk_.CreateDirectory(Path("BBS"));
  disk_.CreateDirectory(Path("BBS/DATA"));
  disk_.CreateDirectory(Path("BBS/DISP"));
  WriteFile(Path("BBS/DATA/ZENTA.BIR"), "users");
  // The folder in drive form: "C:\USERS\...\KESTOVAR-X".
  std::string folder = Utf8(fs::absolute(dir_.path()));
  ASSERT_GE(folder.size(), 3u);
  ASSERT_EQ(folder[1], ':') << folder;
  std::replace(folder.begin(), folder.end(), '/', '\\');

  DriveRoots roots;
  DosFiles files(disk_, roots);
  for (const std::string& name :
       {folder + "\\BBS\\DATA\\ZENTA.BIR", folder + "\\bbs\\data\\zenta.bir"}) {
    EXPECT_TRUE(files.FileExists(name)) << name;
    std::unique_ptr<InputFile> in = files.OpenForReading(name);
    char buffer[16];
    EXPECT_EQ(std::string(buffer, in->Read(buffer, sizeof buffer)), "users");
  }
  std::unique_ptr<OutputFile> out =
      files.CreateForWriting(folder + "\\bbs\\disp\\FACTS.BBS");
  out->Append("bulletin");
  out->Commit();
  EXPECT_EQ(ReadFile(dir_.path() / "BBS/DISP/FACTS.BBS"), "bulletin");

  // With a DRIVE line, C: is the board folder; another letter stays the
  // machine's.
  roots['C'] = Utf8(dir_.path());
  EXPECT_TRUE(files.FileExists("C:\\BBS\\DATA\\ZENTA.BIR"));
  EXPECT_TRUE(files.FileExists(folder + "\\BBS\\DATA\\ZENTA.BIR") ==
              (std::toupper(folder[0]) != 'C'));
  EXPECT_EQ(files.HostPath("Q:\\X"), "Q:/X");
}

}  // namespace
}  // namespace kestovar
