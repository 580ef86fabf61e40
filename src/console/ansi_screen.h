// The screen grid as ECMA-48 (ANSI) terminal output: the pure half of the
// live back end, which turns each new state of the grid into the bytes
// that bring a terminal showing the previous state up to date.
//
// The first update clears the terminal (the whole screen as scrolling
// region, no alternate screen) and draws every cell; later updates write
// only the cells that changed, each run of them after a cursor position.
// A grid whose rows all moved up by one, as the last line end of a run
// leaves it, is shown by a real line end on the bottom row, so the
// terminal scrolls and keeps the top row in its history. A change of the
// row count redraws everything.
//
// Cells are shown as their code page 437 glyphs in UTF-8; no control
// character from a cell ever reaches the terminal. PC colours map to the
// ANSI colours (brown is ANSI yellow, 8 to 15 the bright forms, 16 to 31
// blink). On a monochrome display no colour is sent: a bright foreground
// is bold, a background other than black is reverse video.
#ifndef KESTOVAR_CONSOLE_ANSI_SCREEN_H_
#define KESTOVAR_CONSOLE_ANSI_SCREEN_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/screen_grid.h"

namespace kestovar {

class AnsiScreen {
 public:
  explicit AnsiScreen(bool colour) : colour_(colour) {}

  // The bytes that show `grid` on a terminal that shows what the previous
  // call was given (or anything, on the first call). Empty when nothing
  // changed. The cursor is left where the grid's cursor is.
  std::string Update(const ScreenGrid& grid);

  // The SGR sequence for a cell's colours ("\x1b[0;97;44m").
  std::string Attributes(const Cell& cell) const;

  // What a terminal needs at the end: default attributes, cursor shown.
  static constexpr std::string_view kReset = "\x1b[0m\x1b[?25h";

 private:
  void DrawAll(const ScreenGrid& grid, std::string& out);
  bool ScrolledByOne(const ScreenGrid& grid) const;
  void ScrollUp(const ScreenGrid& grid, std::string& out);
  void DrawCell(int row, int column, const Cell& cell, std::string& out);
  void MoveCursor(int row, int column, std::string& out);
  Cell& DrawnCell(int row, int column);

  bool colour_;
  bool drawn_ = false;
  int rows_ = 0;
  std::vector<Cell> shown_;
  // The terminal's own state; `cursor_known_` is false after writing the
  // last column (the terminal then waits to wrap).
  bool attributes_known_ = false;
  Cell attributes_;
  bool cursor_known_ = false;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_ANSI_SCREEN_H_
