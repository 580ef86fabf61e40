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

TEST(LogTerminalTest, RowsAreCutAtTheTerminalsWidth) {
  ScreenGrid grid(24);
  grid.MoveTo(1, 1);
  grid.Write("\xC9" + std::string(77, '\xCD') + "\xBB");
  grid.MoveTo(2, 1);
  grid.Write("\xBA  Title" + std::string(51, ' ') + "end");
  auto edge = [](int glyphs) {
    std::string row = "\u2554";
    for (int i = 1; i < glyphs; ++i) row += "\u2550";
    return row;
  };
  struct Case {
    int columns;
    std::string row1;
    std::string row2;
  } cases[] = {
      // Blanks left before the cut are removed as well.
      {59, edge(59), "\u2551  Title"},
      {61, edge(61), "\u2551  Title" + std::string(51, ' ') + "en"},
      {200, edge(78) + "\u2557",
       "\u2551  Title" + std::string(51, ' ') + "end"},
  };
  for (const Case& c : cases) {
    LogTerminal log(c.columns);
    log.Present(grid);
    const std::string text(log.Text());
    EXPECT_EQ(text.substr(0, text.find('\n')), c.row1) << c.columns;
    const std::size_t second = text.find('\n') + 1;
    EXPECT_EQ(text.substr(second, text.find('\n', second) - second), c.row2)
        << c.columns;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24) << c.columns;
  }
}

TEST(LogTerminalTest, ConsoleOnALogUsesTwentyFourMonochromeRows) {
  LogTerminal log;
  FakeClock clock;
  FakeKeyboard keys;
  Console console(log, clock, keys);
  console.SetColours(15, 0);
  console.DrawTitleFrame("Title", "", "");
  EXPECT_EQ(console.ScreenRows(), 24);
  EXPECT_EQ(console.grid().foreground(), 7);
  EXPECT_EQ(console.grid().background(), 0);
  const std::string_view text = log.Text();
  EXPECT_TRUE(text.starts_with("\u2554\u2550"));
  EXPECT_NE(text.find("\u2551                                    Title"),
            std::string_view::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
}

}  // namespace
}  // namespace kestovar
