#include "base/dos_files.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/memory_file_system.h"

namespace kestovar {
namespace {

TEST(DosFilesTest, DriveRootsAndTheCurrentDirectory) {
  MemoryFileSystem fs;
  DriveRoots roots;
  DosFiles files(fs, roots);
  struct Case {
    DriveRoots roots;
    const char* name;
    const char* host_path;
  } cases[] = {
      {{}, "C:\\BBS\\DATA\\ZENTA.BIR", "./BBS/DATA/ZENTA.BIR"},
      {{}, "KESTOVAR.CFG", "./KESTOVAR.CFG"},
      {{}, "C:\\", "."},
      {{}, "C:FACTS.BBS", "./FACTS.BBS"},
      {{}, "C:\\BBS\\\\DATA\\", "./BBS/DATA"},
      {{{'C', "/srv/bbs"}}, "C:\\BBS\\FACTS.BBS", "/srv/bbs/BBS/FACTS.BBS"},
      {{{'C', "/srv/bbs/"}}, "c:\\bbs\\facts.bbs", "/srv/bbs/bbs/facts.bbs"},
      {{{'C', "boards/one"}}, "C:\\X", "boards/one/X"},
      {{{'C', "/"}}, "C:\\ETC", "/ETC"},
      // As under DOS, ".." at a drive's root stays at the root.
      {{{'C', "/srv/bbs"}}, "C:\\..\\..\\etc\\x", "/srv/bbs/etc/x"},
      {{{'C', "/srv/bbs"}}, "C:\\BBS\\..\\..\\X", "/srv/bbs/X"},
      {{{'C', "/srv/bbs"}}, "C:\\BBS\\.\\DISP\\..\\X", "/srv/bbs/BBS/X"},
      {{}, "..\\KESTOVAR.CFG", "./KESTOVAR.CFG"},
      // Another drive, or an empty root: the current directory.
      {{{'C', "/srv/bbs"}}, "D:\\X", "./X"},
      {{{'C', ""}}, "C:\\X", "./X"},
  };
  for (const Case& c : cases) {
    roots = c.roots;  // the roots are read at each call
    EXPECT_EQ(files.HostPath(c.name), c.host_path) << c.name;
  }
}

// With drives of its own (Windows), a letter without a DRIVE line is that
// drive; a DRIVE line still maps it, an empty one to the current folder.
TEST(DosFilesTest, OwnDrivesWhereTheFileSystemHasThem) {
  MemoryFileSystem fs;
  fs.UseOwnDrives();
  DriveRoots roots;
  DosFiles files(fs, roots);
  struct Case {
    DriveRoots roots;
    const char* name;
    const char* host_path;
  } cases[] = {
      {{}, "C:\\BBS\\DATA\\ZENTA.BIR", "C:/BBS/DATA/ZENTA.BIR"},
      {{}, "d:\\x", "D:/x"},
      {{}, "C:\\", "C:/"},
      {{}, "KESTOVAR.CFG", "./KESTOVAR.CFG"},
      {{{'C', "."}}, "C:\\BBS\\FACTS.BBS", "./BBS/FACTS.BBS"},
      {{{'C', "E:/boards"}}, "C:\\X", "E:/boards/X"},
      {{{'C', ""}}, "C:\\X", "./X"},
      {{{'C', "."}}, "D:\\X", "D:/X"},
  };
  for (const Case& c : cases) {
    roots = c.roots;
    EXPECT_EQ(files.HostPath(c.name), c.host_path) << c.name;
  }
}

TEST(DosFilesTest, FindEntryInOneFolder) {
  MemoryFileSystem fs;
  fs.AddFile("data/zenta.jul", "");
  fs.AddFile("data/Zenta.Jul", "");
  fs.AddFile("data/ZENTA.LCL", "");
  fs.AddFile("data/zenta.lcl", "");
  EXPECT_EQ(FindEntry(fs, "data", "ZENTA.JUL"), "data/Zenta.Jul");
  EXPECT_EQ(FindEntry(fs, "data", "ZENTA.LCL"), "data/ZENTA.LCL");
  EXPECT_EQ(FindEntry(fs, "data/", "ZENTA.DEC"), "data/ZENTA.DEC");
  EXPECT_EQ(FindEntry(fs, "none", "ZENTA.DEC"), "none/ZENTA.DEC");
}

TEST(DosFilesTest, ComponentsMatchExactlyThenIgnoringCase) {
  MemoryFileSystem fs;
  fs.AddFile("bbs/Data/ZENTA.BIR", "");
  fs.AddFile("bbs/Data/zenta.bir", "");
  fs.AddFile("bbs/Data/zENTA.JAN", "");
  fs.AddFile("bbs/Data/Zenta.jan", "");
  fs.AddFile("bbs/Data/ZNTAIL.DAT", "");
  fs.AddFile("bbs/Data/\x82T\x82.TXT", "");
  fs.AddFile("kestovar.cfg", "");
  DriveRoots roots;
  DosFiles files(fs, roots);
  struct Case {
    const char* name;
    const char* host_path;
  } cases[] = {
      // Exact names first.
      {"C:\\BBS\\DATA\\ZENTA.BIR", "./bbs/Data/ZENTA.BIR"},
      {"C:\\bbs\\Data\\zenta.bir", "./bbs/Data/zenta.bir"},
      // Otherwise the first of the names equal but for case, in byte order.
      {"C:\\BBS\\DATA\\Zenta.Bir", "./bbs/Data/ZENTA.BIR"},
      {"C:\\BBS\\DATA\\ZENTA.JAN", "./bbs/Data/Zenta.jan"},
      {"C:\\BBS\\DATA\\zntail.dat", "./bbs/Data/ZNTAIL.DAT"},
      // Only a to z have a case.
      {"C:\\BBS\\DATA\\\x82t\x82.txt", "./bbs/Data/\x82T\x82.TXT"},
      {"C:\\BBS\\DATA\\\x90T\x90.TXT", "./bbs/Data/\x90T\x90.TXT"},
      // A component with no entry is used as written, and so is the rest.
      {"C:\\BBS\\DATA\\ZENTA.LCL", "./bbs/Data/ZENTA.LCL"},
      {"C:\\BBS\\DISP\\FACTS.BBS", "./bbs/DISP/FACTS.BBS"},
      {"C:\\NEW\\DATA\\ZENTA.BIR", "./NEW/DATA/ZENTA.BIR"},
      // A bare name is in the current directory.
      {"KESTOVAR.CFG", "./kestovar.cfg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files.HostPath(c.name), c.host_path) << c.name;
  }
}

TEST(DosFilesTest, FilesAreFoundOpenedAndCreatedByTheirHostPaths) {
  MemoryFileSystem fs;
  fs.AddFile("/srv/bbs/data/zenta.bir", "users");
  fs.AddDirectory("/srv/bbs/disp");
  fs.AddDirectory("/srv/bbs/data/ZNHEADER.DAT");
  DriveRoots roots{{'C', "/srv/bbs"}};
  DosFiles files(fs, roots);

  EXPECT_TRUE(files.FileExists("C:\\DATA\\ZENTA.BIR"));
  EXPECT_TRUE(files.FileExists("C:\\DATA"));
  EXPECT_TRUE(files.FileExists("C:\\DATA\\ZNHEADER.DAT"));  // a directory
  EXPECT_FALSE(files.FileExists("C:\\DATA\\ZENTA.LCL"));
  EXPECT_FALSE(files.FileExists("D:\\DATA\\ZENTA.BIR"));

  std::unique_ptr<InputFile> in = files.OpenForReading("c:\\data\\zenta.bir");
  char buffer[16];
  EXPECT_EQ(std::string(buffer, in->Read(buffer, sizeof buffer)), "users");

  std::unique_ptr<OutputFile> out =
      files.CreateForWriting("C:\\DISP\\FACTS.BBS");
  out->Append("bulletin");
  out->Commit();
  EXPECT_EQ(fs.Contents("/srv/bbs/disp/FACTS.BBS"), "bulletin");
}

}  // namespace
}  // namespace kestovar
