/*
 * Checks the text copy against the grid's own PlainText, then runs a whole Console on a log to see
 * what its probe result leads to.
 */
#include "console/log_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/console.h"
#include "console/screen_grid.h"
#include "testing/fakes.h"

namespace kestovar {
namespace {

TEST(LogTerminalTest, KeepsTheScreenAsPlainText) {
  LogTerminal log;
  EXPECT_EQ(log.Text(), "");
  ScreenGrid grid(24);
  grid.MoveTo(1, 1);
  grid.Write("\xC9\xCD\xBB");
  grid.MoveTo(7, 30);
  grid.Write("Today is \x01 ");
  log.Present(grid);
  EXPECT_EQ(log.Text(), grid.PlainText());
  grid.MoveTo(9, 1);
  grid.Write("more");
  log.Present(grid);
  EXPECT_EQ(log.Text(), grid.PlainText());
}

// The line end on row 24 scrolls the grid, so its text no longer equals the copy; the later
// Present must not take that in.
TEST(LogTerminalTest, ScreenAtTheEndOfTheRunIsTheLastCopy) {
  LogTerminal log;
  ScreenGrid grid(24);
  grid.MoveTo(24, 1);
  grid.Write("bottom");
  log.EndOfRun(grid);
  const std::string kept = grid.PlainText();
  grid.LineEnd();
  log.Present(grid);
  EXPECT_EQ(log.Text(), kept);
}

TEST(LogTerminalTest, ConsoleOnALogUsesTwentyFourMonochromeRows) {
  LogTerminal log;
  FakeClock clock;
  FakeKeyboard keys;
  Console console(log, clock, keys);
  console.SetColours(15, 0);
  console.DrawTitleFrame("Title", "", "");
  EXPECT_EQ(console.ScreenRows(), 24);
  // Bright white (15) was asked for, but on a monochrome screen the grid keeps 7 on 0.
  EXPECT_EQ(console.grid().foreground(), 7);
  EXPECT_EQ(console.grid().background(), 0);
  const std::string_view text = log.Text();
  EXPECT_TRUE(text.starts_with("\u2554\u2550"));
  EXPECT_NE(text.find("\u2551                                    Title"),
            std::string_view::npos);
  // Blank rows are cut to nothing but keep their line feed, so the count equals the rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
}

}  // namespace
}  // namespace kestovar
