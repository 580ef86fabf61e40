/*
 * Runs AnsiTerminal on a pseudo-terminal and reads back the bytes it wrote, with a pipe standing
 * for output that is no terminal. Inner blocks end the terminal's life early, so that the last
 * Drain sees what the destructor sent.
 */
#include "console/ansi_terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_grid.h"
#include "testing/test_pipe.h"
#include "testing/test_pty.h"

namespace kestovar {
namespace {

TEST(ColourWantedTest, OnlyANonEmptyNoColorTurnsColourOff) {
  EXPECT_TRUE(ColourWanted(nullptr));
  EXPECT_TRUE(ColourWanted(""));
  EXPECT_FALSE(ColourWanted("1"));
  // The value's meaning is not looked at: "0" is not empty, so it turns colour off as "1" does.
  EXPECT_FALSE(ColourWanted("0"));
}

TEST(AnsiTerminalTest, ProbesTheTerminalsRowsAndColour) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  pty.SetRows(43);
  AnsiTerminal colour(pty.terminal, true);
  EXPECT_EQ(colour.Probe().rows, 43);
  EXPECT_TRUE(colour.Probe().colour);
  AnsiTerminal mono(pty.terminal, false);
  EXPECT_FALSE(mono.Probe().colour);
}

TEST(AnsiTerminalTest, NotATerminalProbesAsUnreadable) {
  TestPipe pipe;
  ASSERT_TRUE(pipe.ok());
  AnsiTerminal terminal(pipe.write_end, true);
  // Console::SetColours turns such a count, being below 2, into 24 rows.
  EXPECT_EQ(terminal.Probe().rows, 0);
}

TEST(AnsiTerminalTest, WritesTheScreenAndResetsAtTheEnd) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  ScreenGrid grid(25);
  grid.MoveTo(7, 33);
  grid.Write("Today");
  // Comes from a separate AnsiScreen, whose first Update draws everything, just as the terminal's
  // own first one will.
  std::string expected = AnsiScreen(true).Update(grid);
  {
    AnsiTerminal terminal(pty.terminal, true);
    terminal.Present(grid);
    EXPECT_EQ(pty.Drain(), expected);
    terminal.Present(grid);
    EXPECT_EQ(pty.Drain(), "");
    // The run's own end frees the bottom row itself.
    terminal.EndOfRun(grid);
  }
  EXPECT_EQ(pty.Drain(), "\x1b[0m\x1b[?25h");
}

// A run that ends without EndOfRun (a configuration failure leaves the
// cursor on row 22) still leaves the prompt below the frame.
TEST(AnsiTerminalTest, OtherEndsLeaveThePromptBelowTheFrame) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  ScreenGrid grid(25);
  grid.MoveTo(22, 10);
  {
    AnsiTerminal terminal(pty.terminal, true);
    terminal.Present(grid);
    // Discards the drawing so that the final Drain holds the destructor's bytes alone.
    pty.Drain();
  }
  EXPECT_EQ(pty.Drain(), "\x1b[0m\x1b[?25h\x1b[25;1H\n");
}

TEST(AnsiTerminalTest, BellAndToneWithoutASpeaker) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  AnsiTerminal terminal(pty.terminal, true);
  terminal.Bell();
  // With 0 ticks the fallback sleep returns at once, so the test does not wait.
  terminal.Tone(660, 0);  // a pseudo-terminal has no speaker: the bell
  EXPECT_EQ(pty.Drain(), "\a\a");
}

TEST(AnsiTerminalTest, InterruptedEndLeavesThePromptBelowTheFrame) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  AnsiTerminal terminal(pty.terminal, false);
  char out[64];
  // Nothing has been presented yet, so no cursor position and no line end are added.
  EXPECT_EQ(std::string(out, terminal.InterruptedEnd(out, sizeof out)),
            "\x1b[0m\x1b[?25h");
  terminal.Present(ScreenGrid(43));
  EXPECT_EQ(std::string(out, terminal.InterruptedEnd(out, sizeof out)),
            "\x1b[0m\x1b[?25h\x1b[43;1H\n");
}

}  // namespace
}  // namespace kestovar
