// The console screen of a run: the framed 80-column screen the operator
// watches, with one message per fixed row.
//
// Console keeps the screen in a ScreenGrid and shows it through a Terminal
// after every operation, so the operator sees each step as it happens; the
// clock and the keyboard are injected. No operation reports a failure.
// Rows outside the screen are not written: a terminal smaller than the
// rows the program uses loses those messages, never its frame.
//
// Colours are PC text colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8 to 15 their bright forms; a
// foreground of 16 to 31 blinks. The frame uses columns 1 and 79; messages
// lie within columns 2 to 77; column 80 is never written.
#ifndef KESTOVAR_CONSOLE_CONSOLE_H_
#define KESTOVAR_CONSOLE_CONSOLE_H_

#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/screen_grid.h"
#include "console/terminal.h"

namespace kestovar {

class Console {
 public:
  // All three must outlive the console.
  Console(Terminal& terminal, Clock& clock, Keyboard& keyboard);

  // The terminal's row count and colour capability.
  ScreenProbe ProbeScreen();

  // Probes the screen and sets ScreenRows() (a count below 2 becomes 24),
  // then makes the pair, adapted
  // to a colour or a monochrome display, the current colours.
  void SetColours(int foreground, int background);

  // Colours 7 on 0, the whole screen as text area, cleared; the double-line
  // frame on rows 1 to ScreenRows(), each non-empty title line k centred on
  // row k + 1 and a separator below the last one shown.
  void DrawTitleFrame(std::string_view line1, std::string_view line2,
                      std::string_view line3);

  // Shows `text`, cut to 76 characters, centred on `row` in the current
  // colours; the rest of the row is left as it was. The cut text becomes
  // the last message (also when the row is off the screen).
  void MessageLine(int row, std::string_view text);

  // Blanks columns 2 to 78 of rows `first` to `last` (clipped to
  // ScreenRows()) in the current colours.
  void ClearRows(int first, int last);

  // Waits 10 x `seconds` changes of the clock's tenths reading; a waiting
  // key ends the wait at the next check and is consumed. Below 1 step it
  // returns at once without looking at the keyboard.
  void TimedWait(int seconds);

  // A tone of `hertz` for 2 clock ticks.
  void Tone(int hertz);
  // The console bell.
  void Beep();

  int ScreenRows() const { return screen_rows_; }
  const std::string& LastMessage() const { return last_message_; }

  // Direct access for the configuration screens, the error trap and the
  // end of a run.
  void MoveTo(int row, int column);
  void MoveToRow(int row) { MoveTo(row, grid_.cursor_column()); }
  void Write(std::string_view text);
  void LineEnd();
  // Makes the pair current as it is, without adaptation.
  void SetColoursDirect(int foreground, int background) {
    grid_.SetColours(foreground, background);
  }
  // Makes rows 1 to `rows` the screen and the text area.
  void UseWholeScreen(int rows);
  // Blanks the text area in the current colours.
  void ClearScreen();
  // Shows the grid on the terminal now.
  void Present() { terminal_.Present(grid_); }
  // Tells the terminal that the screen is as the run leaves it, just before
  // the last line end that frees the bottom row for the shell's prompt.
  void EndOfRun();

  const ScreenGrid& grid() const { return grid_; }

 private:
  // MessageLine without showing the grid.
  void WriteMessage(int row, std::string_view text);
  bool OnScreen(int row) const { return row >= 1 && row <= grid_.rows(); }

  Terminal& terminal_;
  Clock& clock_;
  Keyboard& keyboard_;
  ScreenGrid grid_;
  int screen_rows_ = 0;
  std::string last_message_;
  // The last MoveTo named a row off the screen: Write drops its text.
  bool cursor_off_screen_ = false;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_CONSOLE_H_
