/*
 * Exercises the header and footer copies on an in-memory file system, from absent files to reads
 * and writes that fail half-way. Frame writes a small bulletin with one line of its own between
 * the two copies, so the expected text shows both what was copied and where. The found flags it
 * fills in are then checked directly and through HeaderFooterMessage.
 */
#include "bulletin/header_footer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "testing/bulletin_testing.h"
#include "testing/memory_file_system.h"

namespace kestovar {
namespace {

// What stands under a file's name before a run. kDirectory puts a directory there, and kCannotOpen
// a file that exists but fails to open.
enum class Kind { kAbsent, kPresent, kEmpty, kDirectory, kCannotOpen };

class HeaderFooterTest : public ::testing::Test {
 protected:
  HeaderFooterTest() {
    fs.AddDirectory("BBS/DATA");
    fs.AddDirectory("BOARD");
  }

  // Paths in the memory file system have no drive: "BBS/DATA/" here is what kDataPath names as
  // C:\BBS\DATA\.
  void Place(const std::string& name, Kind kind, const std::string& text) {
    const std::string path = "BBS/DATA/" + name;
    switch (kind) {
      case Kind::kAbsent:
        break;
      case Kind::kPresent:
        fs.AddFile(path, text);
        break;
      case Kind::kEmpty:
        fs.AddFile(path, "");
        break;
      case Kind::kDirectory:
        fs.AddDirectory(path);
        break;
      case Kind::kCannotOpen:
        fs.AddFile(path, text);
        // The file is added as well, so that the failure comes from the open and not from a name
        // that does not exist.
        fs.FailOpen(path, kPermissionDenied);
        break;
    }
  }

  // Runs both copies with a line of the bulletin's own around them.
  std::string Frame(bool& header_found, bool& footer_found) {
    // The writer works on *file, so the file is declared first and outlives it.
    std::unique_ptr<OutputFile> file = fs.CreateForWriting("BOARD/OUT.BBS");
    BulletinWriter writer(*file, ChooseDisplayCodes("OUT.BBS"));
    // Selected before the header copy on purpose: raw lines carry no colour code, so @0B@ first
    // appears in front of "body".
    writer.SelectColour(ColourRole::kBody);
    header_found = InsertHeader(kDataPath, files, writer, progress);
    writer.WriteLine("body");
    footer_found = InsertFooter(kDataPath, files, writer, progress);
    // The contents are read unchecked on the next line, which relies on Close having completed the
    // file.
    writer.Close();
    return *fs.Contents("BOARD/OUT.BBS");
  }

  // Ends with a separator because the copy appends the file name directly.
  static constexpr char kDataPath[] = "C:\\BBS\\DATA\\";

  MemoryFileSystem fs;
  DriveRoots drive_roots;
  // Built from fs and drive_roots, so it must be declared after them.
  DosFiles files{fs, drive_roots};
  testing::RecordingWriteProgress progress;
};

TEST_F(HeaderFooterTest, FoundFlagsCopiesAndMessage) {
  // The state of the two files, then the flags, the bytes of the bulletin and the message expected
  // from it.
  struct Case {
    Kind header;
    Kind footer;
    bool header_found;
    bool footer_found;
    const char* copied;
    const char* message;
    std::vector<std::string> trapped = {};
  } cases[] = {
      {Kind::kAbsent, Kind::kAbsent, false, false, "@0B@body\r\n",
       "No header or footer files found."},
      {Kind::kPresent, Kind::kPresent, true, true,
       "head\r\n@0B@body\r\nfoot\r\n",
       "Header and Footer files inserted before and after data."},
      {Kind::kPresent, Kind::kAbsent, true, false, "head\r\n@0B@body\r\n",
       "Inserting  Header file before data."},
      {Kind::kAbsent, Kind::kPresent, false, true, "@0B@body\r\nfoot\r\n",
       "Inserting  Footer file after data."},
      // A file of 0 bytes counts as found.
      {Kind::kEmpty, Kind::kEmpty, true, true, "@0B@body\r\n",
       "Header and Footer files inserted before and after data."},
      {Kind::kEmpty, Kind::kAbsent, true, false, "@0B@body\r\n",
       "Inserting  Header file before data."},
      // An entry that cannot be opened counts as not found; the run goes
      // on, the failure passed on as trapped.
      {Kind::kDirectory,
       Kind::kPresent,
       false,
       true,
       "@0B@body\r\nfoot\r\n",
       "Inserting  Footer file after data.",
       {"C:\\BBS\\DATA\\ZNHEADER.DAT 75"}},
      {Kind::kPresent,
       Kind::kCannotOpen,
       true,
       false,
       "head\r\n@0B@body\r\n",
       "Inserting  Header file before data.",
       {"C:\\BBS\\DATA\\ZNTAIL.DAT 70"}},
      {Kind::kCannotOpen,
       Kind::kDirectory,
       false,
       false,
       "@0B@body\r\n",
       "No header or footer files found.",
       {"C:\\BBS\\DATA\\ZNHEADER.DAT 70", "C:\\BBS\\DATA\\ZNTAIL.DAT 75"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Assigning into fs keeps the object that files was built on. The directories made by the
    // constructor are gone with the old contents and have to be added again.
    fs = MemoryFileSystem();
    fs.AddDirectory("BBS/DATA");
    fs.AddDirectory("BOARD");
    Place("ZNHEADER.DAT", c.header, "head\r\n");
    Place("ZNTAIL.DAT", c.footer, "foot\r\n");
    progress = {};
    bool header_found = false;
    bool footer_found = false;
    // Frame sets both flags, so their checks must follow this call.
    EXPECT_EQ(Frame(header_found, footer_found), c.copied);
    EXPECT_EQ(header_found, c.header_found);
    EXPECT_EQ(footer_found, c.footer_found);
    EXPECT_EQ(HeaderFooterMessage(header_found, footer_found), c.message);
    EXPECT_EQ(progress.trapped, c.trapped);
    // Inputs must be closed again however the copy ended.
    EXPECT_EQ(fs.open_inputs(), 0);
  }
}

TEST_F(HeaderFooterTest, LinesAreCopiedExactlyAsRead) {
  // More than 90 characters, with a colour code, a tab and trailing blanks: wrapping or trimming
  // would change it.
  const std::string long_line =
      "@0E@" + std::string(90, '*') + " and\ta tab, trailing blanks   ";
  // CR LF, lone LF and lone CR all end a line; empty lines stay empty;
  // the last line needs no line end.
  fs.AddFile("BBS/DATA/ZNHEADER.DAT",
             "@CLS@@0A@  Welcome  \r\n\r\n" + long_line + "\n\rlast");
  // The first LF ends the footer line and the second an empty one, so two CR LF pairs come out. In
  // the header above, LF followed by CR likewise counts as two line ends.
  fs.AddFile("BBS/DATA/ZNTAIL.DAT", "  indented footer \x01\x7f\xb3\n\n");
  bool header_found = false;
  bool footer_found = false;
  EXPECT_EQ(Frame(header_found, footer_found),
            "@CLS@@0A@  Welcome  \r\n\r\n" + long_line +
                "\r\n\r\nlast\r\n@0B@body\r\n"
                "  indented footer \x01\x7f\xb3\r\n\r\n");
}

TEST_F(HeaderFooterTest, ReadFailurePartWayKeepsWhatWasCopied) {
  fs.AddFile("BBS/DATA/ZNHEADER.DAT", "line one\r\nline two\r\n");
  // "line one" and its CR LF fill bytes 0 to 9, so a failure at 10 strikes at the start of the
  // second line and leaves the first one copied.
  fs.FailReadAt("BBS/DATA/ZNHEADER.DAT", 10, kDeviceIoError);
  fs.AddFile("BBS/DATA/ZNTAIL.DAT", "foot");
  // Fails on the first byte: the file is opened, but nothing of it reaches the bulletin.
  fs.FailReadAt("BBS/DATA/ZNTAIL.DAT", 0, kDiskMediaError);
  bool header_found = false;
  bool footer_found = false;
  EXPECT_EQ(Frame(header_found, footer_found), "line one\r\n@0B@body\r\n");
  // Both were opened, so both count as inserted.
  EXPECT_TRUE(header_found);
  EXPECT_TRUE(footer_found);
  EXPECT_EQ(HeaderFooterMessage(header_found, footer_found),
            "Header and Footer files inserted before and after data.");
  EXPECT_EQ(progress.trapped,
            (std::vector<std::string>{"C:\\BBS\\DATA\\ZNHEADER.DAT 57",
                                      "C:\\BBS\\DATA\\ZNTAIL.DAT 72"}));
  EXPECT_EQ(fs.open_inputs(), 0);
}

// A failure writing the bulletin while the header is copied stops the
// copy as any other failure there, but the bulletin stays broken: its next
// line throws and the previous file is kept.
TEST_F(HeaderFooterTest, BulletinWriteFailureDuringTheCopyIsNotLost) {
  std::string header;
  // 3000 lines of 52 bytes make 156000 bytes, far beyond the failure at 1000, so the write fails
  // while the copy is still running.
  for (int i = 0; i < 3000; ++i) header += std::string(50, 'h') + "\r\n";
  fs.AddFile("BBS/DATA/ZNHEADER.DAT", header);
  fs.AddFile("BOARD/OUT.BBS", "previous bulletin");
  fs.FailWriteAt("BOARD/OUT.BBS", 1000, kDiskFull);

  std::unique_ptr<OutputFile> file = fs.CreateForWriting("BOARD/OUT.BBS");
  BulletinWriter writer(*file, ChooseDisplayCodes("OUT.BBS"));
  // True despite the failure, since the header had been opened.
  EXPECT_TRUE(InsertHeader(kDataPath, files, writer, progress));
  EXPECT_EQ(fs.open_inputs(), 0);
  // The bulletin's own failure is reported where the writer throws it.
  EXPECT_TRUE(progress.trapped.empty());
  try {
    writer.WriteLine("next");
    // Reached only when WriteLine did not throw.
    ADD_FAILURE() << "the broken bulletin took another line";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), kDiskFull);
  }
  // Closing a broken writer throws too, so the incomplete file cannot replace the previous one.
  EXPECT_THROW(writer.Close(), Failure);
  // Destroys the output file first, so the check below covers what that leaves behind.
  file.reset();
  EXPECT_EQ(fs.Contents("BOARD/OUT.BBS"), "previous bulletin");
}

TEST(HeaderFooterMessageTest, AllFourCombinations) {
  EXPECT_EQ(HeaderFooterMessage(false, false),
            "No header or footer files found.");
  EXPECT_EQ(HeaderFooterMessage(true, true),
            "Header and Footer files inserted before and after data.");
  EXPECT_EQ(HeaderFooterMessage(true, false),
            "Inserting  Header file before data.");
  EXPECT_EQ(HeaderFooterMessage(false, true),
            "Inserting  Footer file after data.");
}

}  // namespace
}  // namespace kestovar
