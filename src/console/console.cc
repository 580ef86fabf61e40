/*
 * Builds the framed screen in a ScreenGrid and hands it to the terminal step by step.
 * DrawTitleFrame relies on SetColours to probe the terminal first, because the bottom edge and the
 * side lines depend on the row count found there. WriteMessage changes the grid without showing
 * it, so the whole frame appears in one Present while MessageLine adds its own. A flag set by
 * MoveTo for a row off the screen makes Write drop its text until the cursor is placed again.
 */
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestovar {
namespace {

constexpr std::size_t kMessageWidth = 76;
constexpr int kFrameWidth = 77;  // the lines between two corners

// The clock as tenths of a second, as the wait counts them.
int Tenths(double seconds) {
  // The reading wraps every 100 seconds, which does no harm because TimedWait just looks for a
  // change. For example 123.46 becomes 1234.6, is rounded to 1235 and gives 235.
  return static_cast<int>(std::fmod(std::nearbyint(seconds * 10.0), 1000.0));
}

std::string FrameRow(char left, char right) {
  return left + std::string(kFrameWidth, '\xCD') + right;
}

}  // namespace

Console::Console(Terminal& terminal, Clock& clock, Keyboard& keyboard)
    : terminal_(terminal), clock_(clock), keyboard_(keyboard), grid_(24) {}

ScreenProbe Console::ProbeScreen() { return terminal_.Probe(); }

void Console::SetColours(int foreground, int background) {
  ScreenProbe probe = ProbeScreen();
  screen_rows_ = probe.rows < 2 ? 24 : probe.rows;
  grid_.Resize(screen_rows_);
  if (!probe.colour) {
    // Three levels remain on a monochrome display: 3 becomes 7, 12 becomes 15 and 20 becomes 31.
    foreground = foreground < 8 ? 7 : foreground < 16 ? 15 : 31;
    if (background < 7) {
      background = 0;
    } else {
      background = 7;
      // Replaces the level chosen above, so 14 on 7 ends as 0 on 7.
      foreground = 0;
    }
  } else {
    if (foreground == 31) {
      foreground = 30;
    } else if (foreground == 15) {
      foreground = 14;
    } else if (foreground == 7) {
      foreground = 11;
    }
    if (background == 0) background = 1;
  }
  grid_.SetColours(foreground, background);
}

void Console::DrawTitleFrame(std::string_view line1, std::string_view line2,
                             std::string_view line3) {
  SetColours(7, 0);
  cursor_off_screen_ = false;
  grid_.SetTextArea(1, screen_rows_);
  grid_.ClearTextArea();
  grid_.MoveTo(1, 1);
  grid_.Write(FrameRow('\xC9', '\xBB'));
  grid_.MoveTo(screen_rows_, 1);
  grid_.Write(FrameRow('\xC8', '\xBC'));
  for (int row = 2; row < screen_rows_; ++row) {
    grid_.MoveTo(row, 1);
    grid_.Write("\xBA");
    grid_.MoveTo(row, 79);
    grid_.Write("\xBA");
  }
  const std::string_view lines[] = {line1, line2, line3};
  int separator = 0;
  for (int k = 1; k <= 3; ++k) {
    if (lines[k - 1].empty()) continue;
    WriteMessage(k + 1, lines[k - 1]);
    separator = k + 2;
  }
  if (separator > 0 && separator <= grid_.rows()) {
    grid_.MoveTo(separator, 1);
    grid_.Write(FrameRow('\xCC', '\xB9'));
  }
  Present();
}

void Console::WriteMessage(int row, std::string_view text) {
  text = text.substr(0, std::min(text.size(), kMessageWidth));
  last_message_.assign(text);
  if (!OnScreen(row)) return;
  // 76 characters start in column 2 and end in 77; a single one lands in column 40.
  int column = 40 - static_cast<int>(text.size()) / 2;
  cursor_off_screen_ = false;
  grid_.MoveTo(row, column);
  grid_.Write(text);
}

void Console::MessageLine(int row, std::string_view text) {
  WriteMessage(row, text);
  Present();
}

void Console::ClearRows(int first, int last) {
  int rows = screen_rows_;
  if (rows == 0) {
    // Only before the console was set up: take the terminal's own count.
    rows = ProbeScreen().rows;
    if (rows > grid_.rows()) grid_.Resize(rows);
  }
  first = std::max(first, 1);
  // An unreadable terminal reports 0 rows here, which makes `last` 0 and the loop empty.
  last = std::min({last, rows, grid_.rows()});
  for (int row = first; row <= last; ++row) {
    cursor_off_screen_ = false;
    grid_.MoveTo(row, 2);
    grid_.Write(std::string(kFrameWidth, ' '));
  }
  Present();
}

void Console::TimedWait(int seconds) {
  int steps = 10 * seconds;
  if (steps < 1) return;
  Present();
  while (steps > 0) {
    // The first step may be shorter than a tenth, since the wait can begin in the middle of one.
    int start = Tenths(clock_.SecondsSinceMidnight());
    while (Tenths(clock_.SecondsSinceMidnight()) == start) clock_.Pause();
    --steps;
    // Checked after the step, so even a key pressed beforehand lets one change of the reading
    // pass.
    if (keyboard_.KeyWaiting()) {
      keyboard_.ReadKey();
      steps = 0;
    }
  }
}

void Console::Tone(int hertz) {
  Present();
  terminal_.Tone(hertz, 2);
}

void Console::Beep() {
  Present();
  terminal_.Bell();
}

void Console::MoveTo(int row, int column) {
  cursor_off_screen_ = !OnScreen(row);
  grid_.MoveTo(row, column);
  Present();
}

void Console::Write(std::string_view text) {
  if (cursor_off_screen_) return;
  grid_.Write(text);
  Present();
}

void Console::LineEnd() {
  cursor_off_screen_ = false;
  grid_.LineEnd();
  Present();
}

void Console::ClearScreen() {
  cursor_off_screen_ = false;
  grid_.ClearTextArea();
  Present();
}

void Console::UseWholeScreen(int rows) {
  grid_.Resize(rows);
  grid_.SetTextArea(1, rows);
  Present();
}

void Console::EndOfRun() {
  Present();
  terminal_.EndOfRun(grid_);
}

}  // namespace kestovar
