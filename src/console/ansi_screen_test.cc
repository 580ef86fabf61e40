/*
 * Compares the bytes that AnsiScreen::Update returns for a ScreenGrid with the exact escape
 * sequences expected. Most tests call Update once before the edits, because the first call draws
 * the whole grid; the call after the edits then yields just the difference. WithoutSequences
 * strips positioning and colour codes so that the remaining text can be compared with Glyphs,
 * which renders the grid separately through AppendCp437. The colour table calls Attributes
 * directly and needs no grid.
 */
#include "console/ansi_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

namespace kestovar {
namespace {

// `bytes` with every CSI sequence (ESC [ parameters final) taken out;
// fails the test on any other escape.
std::string WithoutSequences(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text += bytes[i];
      continue;
    }
    // A start equal to the size makes substr return an empty string, so an ESC as the last byte
    // fails here instead of throwing.
    EXPECT_EQ(bytes.substr(i + 1, 1), "[") << "at " << i;
    // Skips ESC and the bracket first: '[' is 0x5B, itself within 0x40 to 0x7E, and would end the
    // search at once. The loop's own ++i then passes the final byte.
    i += 2;
    while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
  }
  return text;
}

bool HasControlBytes(const std::string& text) {
  // Read as unsigned char: where char is signed, UTF-8 bytes from 0x80 up would be negative and
  // count as below 32.
  for (unsigned char c : text) {
    if (c < 32 || c == 127) return true;
  }
  return false;
}

std::string Glyphs(const ScreenGrid& grid) {
  std::string out;
  for (int row = 1; row <= grid.rows(); ++row) {
    AppendCp437(out, grid.Text(row));
  }
  return out;
}

TEST(AnsiScreenTest, FirstUpdateClearsAndDrawsEveryCell) {
  ScreenGrid grid(25);
  grid.SetColours(14, 1);
  grid.MoveTo(1, 1);
  grid.Write("\xC9\xCD\xCD\xBB");
  grid.MoveTo(7, 30);
  grid.Write("Today is Monday");
  AnsiScreen screen(true);
  const std::string out = screen.Update(grid);
  // With position 0, rfind can match at the very start only, so this is a prefix check.
  EXPECT_EQ(out.rfind("\x1b[?25l\x1b[0m\x1b[r\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(out.find("\x1b[?1049"), std::string::npos);
  const std::string text = WithoutSequences(out);
  EXPECT_EQ(text, Glyphs(grid));
  // Four box-drawing glyphs of three UTF-8 bytes each make the 12 bytes.
  EXPECT_EQ(text.substr(0, 12), "\u2554\u2550\u2550\u2557");
  // The text starts in column 30 and has 15 characters, so the cursor ends in column 45.
  EXPECT_TRUE(out.ends_with("\x1b[7;45H\x1b[?25h"));
}

TEST(AnsiScreenTest, NothingChangedSendsNothing) {
  ScreenGrid grid(25);
  AnsiScreen screen(true);
  screen.Update(grid);
  EXPECT_EQ(screen.Update(grid), "");
}

TEST(AnsiScreenTest, SendsOnlyTheChangedCells) {
  ScreenGrid grid(25);
  grid.SetColours(11, 1);
  AnsiScreen screen(true);
  screen.Update(grid);
  grid.MoveTo(9, 20);
  grid.Write("ab");
  grid.MoveTo(12, 5);
  grid.SetColours(12, 4);
  grid.Write("c");
  // Neighbouring cells share one position and one colour sequence. The cursor already stands after
  // the last cell written, so no final positioning follows.
  EXPECT_EQ(screen.Update(grid),
            "\x1b[?25l"
            "\x1b[9;20H\x1b[0;96;44mab"
            "\x1b[12;5H\x1b[0;91;41mc"
            "\x1b[?25h");
}

TEST(AnsiScreenTest, MovesTheCursorAloneWhenOnlyItMoved) {
  ScreenGrid grid(25);
  AnsiScreen screen(false);
  screen.Update(grid);
  grid.MoveTo(22, 63);
  EXPECT_EQ(screen.Update(grid), "\x1b[?25l\x1b[22;63H\x1b[?25h");
}

TEST(AnsiScreenTest, PositionsAgainAfterTheLastColumn) {
  ScreenGrid grid(25);
  AnsiScreen screen(false);
  screen.Update(grid);
  grid.MoveTo(3, 80);
  grid.Write("xy");  // column 80, then column 1 of row 4
  // After column 80 a terminal may hold the cursor at the margin, so y needs its own position.
  EXPECT_EQ(screen.Update(grid), "\x1b[?25l\x1b[3;80Hx\x1b[4;1Hy\x1b[?25h");
}

TEST(AnsiScreenTest, ControlBytesAreShownAsTheirGlyphs) {
  ScreenGrid grid(25);
  AnsiScreen screen(true);
  screen.Update(grid);
  grid.MoveTo(5, 5);
  // The length must be given: the literal begins with a zero byte, at which the plain constructor
  // would stop.
  grid.Write(std::string("\x00\x01\x07\x0A\x0D\x1B\x7F\xFF", 8));
  const std::string out = screen.Update(grid);
  const std::string text = WithoutSequences(out);
  EXPECT_FALSE(HasControlBytes(text));
  EXPECT_EQ(text, " \u263A\u2022\u25D9\u266A\u2190\u2302\u00A0");
}

TEST(AnsiScreenTest, MapsPcColoursToAnsi) {
  // PC and ANSI numbers swap red and blue: 1 gives 34, 4 gives 41. Foregrounds 8 to 15 use 90 to
  // 97, and from 16 up blink is added to the colour less 16, so 22 is 6, hence 33 with 5.
  struct {
    bool colour;
    int foreground, background;
    const char* sgr;
  } const cases[] = {
      {true, 0, 0, "\x1b[0;30;40m"},    {true, 1, 2, "\x1b[0;34;42m"},
      {true, 3, 4, "\x1b[0;36;41m"},    {true, 5, 6, "\x1b[0;35;43m"},
      {true, 6, 7, "\x1b[0;33;47m"},    {true, 7, 0, "\x1b[0;37;40m"},
      {true, 8, 1, "\x1b[0;90;44m"},    {true, 9, 3, "\x1b[0;94;46m"},
      {true, 11, 1, "\x1b[0;96;44m"},   {true, 12, 5, "\x1b[0;91;45m"},
      {true, 14, 1, "\x1b[0;93;44m"},   {true, 15, 0, "\x1b[0;97;40m"},
      {true, 16, 0, "\x1b[0;30;40;5m"}, {true, 22, 1, "\x1b[0;33;44;5m"},
      {true, 30, 1, "\x1b[0;93;44;5m"}, {false, 7, 0, "\x1b[0m"},
      {false, 15, 0, "\x1b[0;1m"},      {false, 31, 0, "\x1b[0;1;5m"},
      {false, 0, 7, "\x1b[0;7m"},
  };
  for (const auto& c : cases) {
    AnsiScreen screen(c.colour);
    Cell cell{'x', static_cast<uint8_t>(c.foreground),
              static_cast<uint8_t>(c.background)};
    EXPECT_EQ(screen.Attributes(cell), c.sgr)
        << (c.colour ? "colour " : "mono ") << c.foreground << " on "
        << c.background;
  }
}

TEST(AnsiScreenTest, LastLineEndScrollsTheTerminal) {
  ScreenGrid grid(25);
  for (int row = 1; row <= 25; ++row) {
    grid.MoveTo(row, 1);
    grid.Write("row " + std::to_string(row));
  }
  AnsiScreen screen(true);
  screen.Update(grid);
  grid.SetColours(0, 7);  // the new bottom row is blank in these
  grid.MoveTo(25, 79);
  grid.LineEnd();
  const std::string out = screen.Update(grid);
  // All rows moved up, yet a single line end on the bottom row replaces redrawing them.
  EXPECT_EQ(out, "\x1b[?25l\x1b[25;1H\x1b[0;30;47m\n\x1b[?25h");
  // What the terminal shows now matches the grid: row 24 changes alone.
  grid.MoveTo(24, 1);
  // No colour sequence is expected below, since 0 on 7 is still in force from the scroll.
  grid.Write("abc");
  EXPECT_EQ(screen.Update(grid), "\x1b[?25l\x1b[24;1Habc\x1b[?25h");
}

TEST(AnsiScreenTest, NewRowCountRedrawsEverything) {
  ScreenGrid grid(24);
  AnsiScreen screen(false);
  screen.Update(grid);
  grid.Resize(25);
  const std::string out = screen.Update(grid);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(WithoutSequences(out), std::string(25 * 80, ' '));
}

}  // namespace
}  // namespace kestovar
