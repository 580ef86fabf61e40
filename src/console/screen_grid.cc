/*
 * Holds the screen as one row-major array of cells and applies cursor moves, writes and scrolling
 * to it. Write stores bytes at the cursor in the current colours and calls LineEnd when a row is
 * full; LineEnd scrolls the text area when the cursor is on its last row. Changes to cells or
 * cursor raise version_, by which a back end sees that its copy is out of date.
 */
#include "console/screen_grid.h"

#include <algorithm>

#include "base/cp437.h"

namespace kestovar {

// rows_ is declared first and so is set first; the other two initialisers use its corrected value.
ScreenGrid::ScreenGrid(int rows)
    : rows_(std::max(1, rows)),
      cells_(static_cast<std::size_t>(rows_) * kColumns),
      area_bottom_(rows_) {}

void ScreenGrid::Resize(int rows) {
  rows = std::max(1, rows);
  if (rows == rows_) return;
  cells_.resize(static_cast<std::size_t>(rows) * kColumns);
  rows_ = rows;
  // The bottom is limited before the top, so the area keeps at least one row. Growing the screen
  // leaves the area as it was.
  area_bottom_ = std::min(area_bottom_, rows_);
  area_top_ = std::min(area_top_, area_bottom_);
  cursor_row_ = std::min(cursor_row_, rows_);
  ++version_;
}

// Counts from 1: row 2, column 1 is index 80. The index is not checked, so callers keep row and
// column inside the screen.
Cell& ScreenGrid::CellAt(int row, int column) {
  return cells_[static_cast<std::size_t>(row - 1) * kColumns + (column - 1)];
}

const Cell& ScreenGrid::At(int row, int column) const {
  return cells_.at(static_cast<std::size_t>(row - 1) * kColumns + (column - 1));
}

std::span<const Cell> ScreenGrid::Row(int row) const {
  return std::span<const Cell>(cells_).subspan(
      static_cast<std::size_t>(row - 1) * kColumns, kColumns);
}

void ScreenGrid::MoveTo(int row, int column) {
  cursor_row_ = std::clamp(row, 1, rows_);
  cursor_column_ = std::clamp(column, 1, kColumns);
  ++version_;
}

void ScreenGrid::Write(std::string_view bytes) {
  for (char c : bytes) {
    // The wrap waits for the next byte: after 80 bytes from column 1 the cursor stands at 81, and
    // a full bottom row does not scroll until more is written.
    if (cursor_column_ > kColumns) {
      cursor_column_ = 1;
      LineEnd();
    }
    Cell& cell = CellAt(cursor_row_, cursor_column_);
    cell.byte = static_cast<unsigned char>(c);
    cell.foreground = static_cast<uint8_t>(foreground_);
    cell.background = static_cast<uint8_t>(background_);
    ++cursor_column_;
  }
  ++version_;
}

void ScreenGrid::LineEnd() {
  cursor_column_ = 1;
  if (cursor_row_ == area_bottom_) {
    ScrollArea();
  } else if (cursor_row_ < rows_) {
    // Below the text area the cursor moves down without scrolling, and on the screen's last row it
    // stays on that row.
    ++cursor_row_;
  }
  ++version_;
}

void ScreenGrid::ScrollArea() {
  // Goes from the top down so that each row is copied before it is overwritten.
  for (int row = area_top_; row < area_bottom_; ++row) {
    std::copy_n(&CellAt(row + 1, 1), kColumns, &CellAt(row, 1));
  }
  Cell blank{' ', static_cast<uint8_t>(foreground_),
             static_cast<uint8_t>(background_)};
  std::fill_n(&CellAt(area_bottom_, 1), kColumns, blank);
}

// Leaves version_ alone, since colours affect only cells written or blanked later.
void ScreenGrid::SetColours(int foreground, int background) {
  foreground_ = std::clamp(foreground, 0, 31);
  background_ = std::clamp(background, 0, 7);
}

void ScreenGrid::SetTextArea(int top, int bottom) {
  area_top_ = std::clamp(top, 1, rows_);
  // Limited by the top just set: 30 to 5 on 24 rows becomes 24 to 24.
  area_bottom_ = std::clamp(bottom, area_top_, rows_);
}

void ScreenGrid::ClearTextArea() {
  Cell blank{' ', static_cast<uint8_t>(foreground_),
             static_cast<uint8_t>(background_)};
  for (int row = area_top_; row <= area_bottom_; ++row) {
    std::fill_n(&CellAt(row, 1), kColumns, blank);
  }
  cursor_row_ = area_top_;
  cursor_column_ = 1;
  ++version_;
}

std::string ScreenGrid::Text(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(At(row, column).byte);
  }
  return text;
}

std::string ScreenGrid::PlainText() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    std::string bytes = Text(row);
    // On a blank row the search gives npos, and adding 1 wraps it to 0, so the whole row is
    // erased.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    AppendCp437(out, bytes);
    out += '\n';
  }
  return out;
}

}  // namespace kestovar
