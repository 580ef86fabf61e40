// The console's screen as a grid of cells: 80 columns by a row count, with
// a cursor, current colours and a scrolling text area.
//
// Rows and columns count from 1 at the top left. Writing past column 80
// goes on at column 1 of the next row; a line end on the last row of the
// text area scrolls the area up by one row. Cells hold bytes as written
// (code page 437); how a byte looks is the back end's business.
#ifndef KESTOVAR_CONSOLE_SCREEN_GRID_H_
#define KESTOVAR_CONSOLE_SCREEN_GRID_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestovar {

struct Cell {
  unsigned char byte = ' ';
  uint8_t foreground = 7;  // 0 to 31; 16 and above blink
  uint8_t background = 0;  // 0 to 7
  bool operator==(const Cell&) const = default;
};

class ScreenGrid {
 public:
  static constexpr int kColumns = 80;

  explicit ScreenGrid(int rows);

  int rows() const { return rows_; }
  // Changes the row count, keeping the top rows; the cursor and the text
  // area are kept inside.
  void Resize(int rows);

  void MoveTo(int row, int column);
  void Write(std::string_view bytes);
  void LineEnd();
  void SetColours(int foreground, int background);
  // Rows `top` to `bottom` become the text area (clamped to the screen).
  void SetTextArea(int top, int bottom);
  // Blanks the text area in the current colours; cursor to its top left.
  void ClearTextArea();

  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int area_top() const { return area_top_; }
  int area_bottom() const { return area_bottom_; }

  const Cell& At(int row, int column) const;
  // The kColumns cells of `row` (1 to rows()).
  std::span<const Cell> Row(int row) const;
  // Columns `first` to `last` of `row` as bytes.
  std::string Text(int row, int first = 1, int last = kColumns) const;
  // Every row as UTF-8 (code page 437 glyphs), trailing blanks removed,
  // each row followed by LF: the screen as a log shows it.
  std::string PlainText() const;

  // Counts changes, so a back end can tell when to redraw.
  uint64_t version() const { return version_; }

 private:
  Cell& CellAt(int row, int column);
  void ScrollArea();

  int rows_;
  std::vector<Cell> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  int area_top_ = 1;
  int area_bottom_;
  uint64_t version_ = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_SCREEN_GRID_H_
