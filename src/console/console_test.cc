/*
 * Drives Console against a memory terminal, a fake clock and a fake keyboard, then checks the
 * cells in its grid, the last message, the number of key checks and the sounds. ConsoleFixture
 * joins these parts, and the probe result it is given decides the rows and the colour capability.
 * Rows are compared as code page 437 bytes, one per column. Some wait tests bring their own clock
 * or keyboard to control when the reading changes or when a key arrives.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testing/fakes.h"
#include "testing/memory_terminal.h"

namespace kestovar {
namespace {

// Code page 437 double-line characters as numbers, for comparing single cells; string comparisons
// use the same codes as escapes, 205 being \xCD and 186 being \xBA.
constexpr unsigned char kTopLeft = 201, kTopRight = 187, kBottomLeft = 200,
                        kBottomRight = 188, kHorizontal = 205, kVertical = 186,
                        kLeftT = 204, kRightT = 185;

// 57 characters long, so it is centred on columns 12 to 68, the span the frame test reads.
const char kTitle1[] =
    "KESTOVAR version 4.01, for Wildcat 4.x & 3.x BBS displays";

struct ConsoleFixture {
  explicit ConsoleFixture(ScreenProbe probe) : terminal(probe) {}
  MemoryTerminal terminal;
  FakeClock clock;
  FakeKeyboard keys;
  // Declared last because it is built from references to the three members above, which must exist
  // before it and outlive it.
  Console console{terminal, clock, keys};
  const ScreenGrid& grid() const { return console.grid(); }
};

std::string Repeat(char c, int n) { return std::string(n, c); }

// Checks one horizontal frame line: `left`, 77 lines, `right`, column 80
// untouched.
void ExpectFrameRow(const ScreenGrid& grid, int row, unsigned char left,
                    unsigned char right) {
  EXPECT_EQ(grid.At(row, 1).byte, left) << "row " << row;
  // Both column bounds are inclusive: 2 to 78 is 77 cells.
  EXPECT_EQ(grid.Text(row, 2, 78), Repeat('\xCD', 77)) << "row " << row;
  EXPECT_EQ(grid.At(row, 79).byte, right) << "row " << row;
  EXPECT_EQ(grid.At(row, 80).byte, ' ') << "row " << row;
}

// A probe result and two title lines, with the rows on which the bottom edge and the separator
// must then lie.
struct FrameCase {
  ScreenProbe probe;
  const char* line2;
  const char* line3;
  int bottom;
  int separator;
};

TEST(DrawTitleFrameTest, FrameFitsTheScreenAndTheTitleLines) {
  const FrameCase cases[] = {
      {{25, true}, "second", "third", 25, 5},
      {{43, true}, "second", "third", 43, 5},
      {{0, false}, "second", "third", 24, 5},  // rows unreadable
      {{25, true}, "second", "", 25, 4},
      {{25, true}, "", "", 25, 3},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "rows " << c.probe.rows << " line2 '" << c.line2
                 << "' line3 '" << c.line3 << "'");
    ConsoleFixture f(c.probe);
    f.console.DrawTitleFrame(kTitle1, c.line2, c.line3);
    const ScreenGrid& grid = f.grid();
    // Stops the test on a mismatch, since the checks below read rows up to c.bottom.
    ASSERT_EQ(f.console.ScreenRows(), c.bottom);
    ASSERT_EQ(grid.rows(), c.bottom);
    ExpectFrameRow(grid, 1, kTopLeft, kTopRight);
    ExpectFrameRow(grid, c.bottom, kBottomLeft, kBottomRight);
    ExpectFrameRow(grid, c.separator, kLeftT, kRightT);
    for (int row = 2; row < c.bottom; ++row) {
      // This row carries the T-shaped ends already checked above, not the plain side line.
      if (row == c.separator) continue;
      EXPECT_EQ(grid.At(row, 1).byte, kVertical) << "row " << row;
      EXPECT_EQ(grid.At(row, 79).byte, kVertical) << "row " << row;
    }
    EXPECT_EQ(grid.Text(2, 12, 68), kTitle1);
    EXPECT_EQ(grid.Text(2, 2, 11), Repeat(' ', 10));
    // Rows below the separator are empty inside the frame.
    for (int row = c.separator + 1; row < c.bottom; ++row) {
      EXPECT_EQ(grid.Text(row, 2, 78), Repeat(' ', 77)) << "row " << row;
    }
  }
}

TEST(DrawTitleFrameTest, CentresEachTitleLineOnItsRow) {
  ConsoleFixture f({25, true});
  f.console.DrawTitleFrame(kTitle1, "ab", "abcde");
  // Two characters start at 40 - 1 = 39, five at 40 - 2 = 38.
  EXPECT_EQ(f.grid().Text(3, 39, 40), "ab");
  EXPECT_EQ(f.grid().Text(4, 38, 42), "abcde");
  // Title lines go through the same routine as messages, so the last one drawn is also the last
  // message.
  EXPECT_EQ(f.console.LastMessage(), "abcde");
}

TEST(DrawTitleFrameTest, UsesSevenOnZeroAdaptedToTheDisplay) {
  ConsoleFixture colour({25, true});
  // Sets other colours first, to show that the frame picks its own: 15 on 0 would have given 14 on
  // 1, not 11 on 1.
  colour.console.SetColours(15, 0);
  colour.console.DrawTitleFrame(kTitle1, "", "");
  EXPECT_EQ(colour.grid().At(1, 1), (Cell{kTopLeft, 11, 1}));
  EXPECT_EQ(colour.grid().At(10, 40), (Cell{' ', 11, 1}));

  ConsoleFixture mono({25, false});
  mono.console.DrawTitleFrame(kTitle1, "", "");
  EXPECT_EQ(mono.grid().At(25, 79), (Cell{kBottomRight, 7, 0}));
}

TEST(DrawTitleFrameTest, ClearsWhatWasOnTheScreen) {
  ConsoleFixture f({25, true});
  f.console.SetColours(7, 0);
  f.console.MoveTo(10, 1);
  // Fills the row up to column 80, which the frame itself does not write; the final blank expected
  // below therefore comes from the clearing.
  f.console.Write(Repeat('x', 80));
  f.console.DrawTitleFrame(kTitle1, "a", "b");
  EXPECT_EQ(f.grid().Text(10, 2, 80), Repeat(' ', 77) + "\xBA ");
}

// The pair passed to SetColours and the pair the grid must hold afterwards.
struct ColourCase {
  bool colour;
  int foreground, background;
  int want_foreground, want_background;
};

TEST(SetColoursTest, AdaptsThePairToTheDisplay) {
  // Just 7, 15 and 31 are moved on a colour display, so 23 stays as it is while its black
  // background still turns blue. The monochrome entries sit on both sides of each limit:
  // foregrounds 7 and 8, 15 and 16, and backgrounds 6 and 7.
  const ColourCase cases[] = {
      // Colour display: 31, 15 and 7 move to brighter colours, black
      // background becomes blue.
      {true, 15, 0, 14, 1},
      {true, 7, 0, 11, 1},
      {true, 31, 0, 30, 1},
      {true, 4, 2, 4, 2},
      {true, 14, 3, 14, 3},
      {true, 0, 7, 0, 7},
      {true, 23, 0, 23, 1},
      // Monochrome: grey, bright white or blinking bright white on black,
      // or black on grey.
      {false, 15, 0, 15, 0},
      {false, 7, 0, 7, 0},
      {false, 0, 0, 7, 0},
      {false, 3, 5, 7, 0},
      {false, 8, 6, 15, 0},
      {false, 12, 0, 15, 0},
      {false, 16, 0, 31, 0},
      {false, 20, 6, 31, 0},
      {false, 14, 7, 0, 7},
      {false, 2, 7, 0, 7},
  };
  for (const ColourCase& c : cases) {
    ConsoleFixture f({25, c.colour});
    f.console.SetColours(c.foreground, c.background);
    EXPECT_EQ(f.grid().foreground(), c.want_foreground)
        << (c.colour ? "colour " : "mono ") << c.foreground << " on "
        << c.background;
    EXPECT_EQ(f.grid().background(), c.want_background)
        << (c.colour ? "colour " : "mono ") << c.foreground << " on "
        << c.background;
  }
}

TEST(SetColoursTest, TakesTheRowCountFromEveryProbe) {
  struct {
    ScreenProbe probe;
    int rows;
  } const cases[] = {
      {{25, true}, 25}, {{43, true}, 43}, {{50, false}, 50},
      {{2, true}, 2},   {{1, true}, 24},  {{0, false}, 24},
  };
  for (const auto& c : cases) {
    ConsoleFixture f({30, true});
    f.console.SetColours(7, 0);
    f.terminal.set_probe(c.probe);
    // The first call saw 30 rows, so a count kept from it would show up here. Two rows is the
    // smallest count accepted; 1 and 0 become 24.
    f.console.SetColours(7, 0);
    EXPECT_EQ(f.console.ScreenRows(), c.rows) << "probe " << c.probe.rows;
  }
}

TEST(ScreenRowsTest, IsZeroUntilTheFirstSetColours) {
  ConsoleFixture f({25, true});
  EXPECT_EQ(f.console.ScreenRows(), 0);
  // Works before any set-up because the constructor already makes a grid of 24 rows; writing to it
  // does not probe the terminal.
  f.console.MessageLine(7, "x");
  EXPECT_EQ(f.console.ScreenRows(), 0);
}

// A text length with the place and size of what must appear on the row.
struct MessageCase {
  int length;
  int column;  // where the shown text starts
  int shown;   // how many characters are shown
};

TEST(MessageLineTest, CentresTheTextCutTo76) {
  const MessageCase cases[] = {
      {76, 2, 76},  {77, 2, 76},  {200, 2, 76}, {75, 3, 75}, {57, 12, 57},
      {43, 19, 43}, {20, 30, 20}, {2, 39, 2},   {1, 40, 1},
  };
  for (const MessageCase& c : cases) {
    ConsoleFixture f({25, true});
    // Empty titles leave the frame without a separator, and row 10 blank between its side lines.
    f.console.DrawTitleFrame("", "", "");
    std::string text;
    // Letters that change from column to column reveal a text shifted by one or cut at the wrong
    // end.
    for (int i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
    f.console.MessageLine(10, text);
    const std::string shown = text.substr(0, c.shown);
    EXPECT_EQ(f.grid().Text(10, c.column, c.column + c.shown - 1), shown)
        << "length " << c.length;
    // For text starting in column 2 the range is 2 to 1, which is empty, and so is the expected
    // string.
    EXPECT_EQ(f.grid().Text(10, 2, c.column - 1), Repeat(' ', c.column - 2))
        << "length " << c.length;
    // The longest text ends in column 77, which leaves one blank, column 78, before the frame.
    EXPECT_EQ(f.grid().Text(10, c.column + c.shown, 78),
              Repeat(' ', 79 - c.column - c.shown))
        << "length " << c.length;
    EXPECT_EQ(f.grid().At(10, 79).byte, kVertical) << "length " << c.length;
    EXPECT_EQ(f.console.LastMessage(), shown) << "length " << c.length;
  }
}

TEST(MessageLineTest, OverwritesOnlyItsOwnSpan) {
  ConsoleFixture f({25, true});
  f.console.DrawTitleFrame(kTitle1, "", "");
  f.console.MessageLine(9, Repeat('o', 40));  // columns 20 to 59
  f.console.MessageLine(9, Repeat('n', 20));  // columns 30 to 49
  EXPECT_EQ(f.grid().Text(9, 20, 59),
            Repeat('o', 10) + Repeat('n', 20) + Repeat('o', 10));
  EXPECT_EQ(f.grid().Text(9, 2, 19), Repeat(' ', 18));
}

TEST(MessageLineTest, WritesInTheCurrentColours) {
  ConsoleFixture f({25, true});
  f.console.DrawTitleFrame(kTitle1, "", "");
  f.console.SetColoursDirect(12, 4);
  f.console.MessageLine(9, "ab");
  EXPECT_EQ(f.grid().At(9, 39), (Cell{'a', 12, 4}));
  // The text takes columns 39 and 40; the cell after it keeps the colours of the frame.
  EXPECT_EQ(f.grid().At(9, 41), (Cell{' ', 11, 1}));
}

TEST(MessageLineTest, EmptyTextWritesNothing) {
  ConsoleFixture f({25, true});
  f.console.DrawTitleFrame(kTitle1, "", "");
  f.console.MessageLine(7, "Today is Monday");
  const std::string before = f.grid().PlainText();
  // The colours are changed first so that cells rewritten with the same characters would still be
  // noticed by their foreground.
  f.console.SetColoursDirect(0, 7);
  f.console.MessageLine(7, "");
  EXPECT_EQ(f.grid().PlainText(), before);
  EXPECT_EQ(f.grid().At(7, 40).foreground, 11);
  EXPECT_EQ(f.console.LastMessage(), "");
}

TEST(MessageLineTest, RowOffTheScreenKeepsTheFrame) {
  ConsoleFixture f({12, true});
  f.console.DrawTitleFrame(kTitle1, "", "");
  const std::string before = f.grid().PlainText();
  f.console.MessageLine(13, "Reading entries from C:\\BBS\\ZENTA.DEC");
  // Row 16 does not exist on a 12-row screen, so the Write that follows must be dropped and not
  // land elsewhere.
  f.console.MoveTo(16, 10);
  f.console.Write("See documentation");
  EXPECT_EQ(f.grid().PlainText(), before);
  EXPECT_EQ(f.console.LastMessage(), "Reading entries from C:\\BBS\\ZENTA.DEC");
}

TEST(ClearRowsTest, BlanksInsideTheFrameClippedToTheScreen) {
  // Covers a range ending above the bottom edge, one cut at row 22, one inside the frame, one
  // whose first row is after its last, and one that begins below the screen.
  struct {
    int rows;
    int first, last;
    int last_cleared;  // 0: nothing
  } const cases[] = {
      {24, 20, 23, 23}, {22, 20, 23, 22}, {25, 17, 21, 21},
      {24, 23, 20, 0},  {20, 21, 23, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.rows << " rows, " << c.first << " to " << c.last);
    ConsoleFixture f({c.rows, true});
    f.console.DrawTitleFrame(kTitle1, "", "");
    // Starts at row 6, below the title on row 2 and the separator on row 3, and stops before the
    // bottom edge.
    for (int row = 6; row < c.rows; ++row) {
      f.console.MoveTo(row, 2);
      f.console.Write(Repeat('x', 77));
    }
    f.console.SetColours(15, 0);  // 14 on 1
    f.console.ClearRows(c.first, c.last);
    // The bottom edge is a row like the others: only its corners stay.
    for (int row = 6; row <= c.rows; ++row) {
      const bool cleared =
          c.last_cleared > 0 && row >= c.first && row <= c.last_cleared;
      // The bottom edge was not filled with x, so where it is not cleared it still shows the
      // horizontal line.
      const char old = row == c.rows ? '\xCD' : 'x';
      EXPECT_EQ(f.grid().Text(row, 2, 78), Repeat(cleared ? ' ' : old, 77))
          << "row " << row;
      EXPECT_EQ(f.grid().At(row, 1).byte,
                row == c.rows ? kBottomLeft : kVertical)
          << "row " << row;
      EXPECT_EQ(f.grid().At(row, 79).byte,
                row == c.rows ? kBottomRight : kVertical)
          << "row " << row;
      if (cleared) {
        // 14 on 1 differs from the frame's 11 on 1, which proves that the blanks were written in
        // the current colours.
        EXPECT_EQ(f.grid().At(row, 50), (Cell{' ', 14, 1})) << "row " << row;
      }
    }
  }
}

TEST(ClearRowsTest, BeforeSetUpAsksTheTerminalForRows) {
  ConsoleFixture unreadable({0, false});
  unreadable.console.MoveTo(20, 1);
  unreadable.console.Write("text");
  unreadable.console.ClearRows(20, 23);
  // With 0 rows reported the range is clipped to nothing, although the grid itself has a row 20.
  EXPECT_EQ(unreadable.grid().Text(20, 1, 4), "text");

  ConsoleFixture readable({25, false});
  readable.console.MoveTo(22, 1);
  readable.console.Write("texttext");
  readable.console.ClearRows(20, 23);
  // Clearing begins in column 2, so the first letter survives in column 1.
  EXPECT_EQ(readable.grid().Text(22, 1, 8), "t       ");
  // The count asked for by ClearRows is used once and not kept; SetColours alone sets it.
  EXPECT_EQ(readable.console.ScreenRows(), 0);
}

// Holds a key back until the keyboard has been asked `arrival` times.
class LateKeyboard : public Keyboard {
 public:
  explicit LateKeyboard(int arrival) : arrival_(arrival) {}
  bool KeyWaiting() override {
    ++checks_;
    // Once the key has been read no other one appears, however often the keyboard is asked.
    return !read_ && checks_ >= arrival_;
  }
  void ReadKey() override { read_ = true; }
  int checks() const { return checks_; }
  bool read() const { return read_; }

 private:
  int arrival_;
  int checks_ = 0;
  bool read_ = false;
};

TEST(TimedWaitTest, ZeroSecondsReturnsAtOnceAndLeavesTheKey) {
  // Both give fewer than one step, 0 and -10, so the wait must return before it touches clock or
  // keyboard.
  for (int seconds : {0, -1}) {
    ConsoleFixture f({25, true});
    f.keys.Press();
    f.console.TimedWait(seconds);
    EXPECT_EQ(f.keys.keys(), 1) << seconds;
    EXPECT_EQ(f.keys.checks(), 0) << seconds;
    EXPECT_EQ(f.clock.readings(), 0) << seconds;
  }
}

TEST(TimedWaitTest, WaitingKeyEndsTheWaitAtTheFirstCheckAndOnlyItIsRead) {
  ConsoleFixture f({25, true});
  f.keys.Press(3);
  const double start = f.clock.now();
  f.console.TimedWait(5);
  // The check follows the first change of the tenths reading, hence the limit of 0.2 seconds below
  // instead of none at all.
  EXPECT_EQ(f.keys.checks(), 1);
  EXPECT_EQ(f.keys.keys(), 2);
  EXPECT_LE(f.clock.now() - start, 0.2);
}

TEST(TimedWaitTest, WithoutAKeyCountsTenTenthsPerSecond) {
  for (int seconds : {1, 2, 5, 8, 15}) {
    ConsoleFixture f({25, true});
    const double start = f.clock.now();
    f.console.TimedWait(seconds);
    // One check per step: 15 seconds make 150.
    EXPECT_EQ(f.keys.checks(), 10 * seconds) << seconds;
    EXPECT_NEAR(f.clock.now() - start, seconds, 0.15) << seconds;
  }
}

// A clock that moves on by a millisecond at every reading but shows only
// whole PC timer ticks (1/18.2 s), as the PC's clock does.
class TickClock : public Clock {
 public:
  double SecondsSinceMidnight() override {
    now_ += 0.001;
    // Rounds down to a whole tick of about 0.055 seconds. That is shorter than a tenth, so no
    // tenths value is skipped and ten changes still make a second.
    return std::floor(now_ * 18.2) / 18.2;
  }
  // Nothing to do: time advances in the readings, so the loop that waits for a change still ends.
  void Pause() override {}
  double now() const { return now_; }

 private:
  double now_ = 100.0;
};

TEST(TimedWaitTest, CountsChangesOfTheTenthsReadingOnATickClock) {
  for (int seconds : {2, 5}) {
    ConsoleFixture f({25, true});
    TickClock ticks;
    // The fixture's console is tied to its FakeClock by reference, so a second one is needed for
    // this clock.
    Console console(f.terminal, ticks, f.keys);
    const double start = ticks.now();
    console.TimedWait(seconds);
    EXPECT_EQ(f.keys.checks(), 10 * seconds);
    EXPECT_NEAR(ticks.now() - start, seconds, 0.1 * seconds);
  }
}

TEST(TimedWaitTest, KeyPressedDuringTheWaitEndsItAtTheNextCheck) {
  MemoryTerminal terminal({25, true});
  FakeClock clock;
  // The seventh check comes after seven changes of the reading, about 0.7 seconds into a wait of
  // 15.
  LateKeyboard keys(7);
  Console console(terminal, clock, keys);
  const double start = clock.now();
  console.TimedWait(15);
  EXPECT_EQ(keys.checks(), 7);
  EXPECT_TRUE(keys.read());
  EXPECT_NEAR(clock.now() - start, 0.7, 0.15);
}

TEST(ToneTest, TonesAndBellsSoundInOrderTwoTicksEach) {
  ConsoleFixture f({25, true});
  f.console.Tone(660);
  f.console.Tone(550);
  f.console.Beep();
  // The 2 is the fixed length in ticks that Console passes on; the caller gives the pitch alone.
  EXPECT_EQ(f.terminal.sounds(),
            (std::vector<std::string>{"tone 660 2", "tone 550 2", "bell"}));
}

TEST(ConsoleTest, ShowsTheScreenAfterEveryMessage) {
  ConsoleFixture f({25, true});
  f.console.DrawTitleFrame(kTitle1, "", "");
  const int before = f.terminal.presents();
  f.console.MessageLine(9, "Reading");
  // Asks for at least one more showing, not an exact number, so extra ones would not fail the
  // test.
  EXPECT_GT(f.terminal.presents(), before);
}

}  // namespace
}  // namespace kestovar
