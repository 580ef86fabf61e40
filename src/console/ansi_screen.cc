#include "console/ansi_screen.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/pc_colours.h"

namespace kestovar {
namespace {

bool SameAttributes(const Cell& a, const Cell& b) {
  return a.foreground == b.foreground && a.background == b.background;
}

}  // namespace

std::string AnsiScreen::Attributes(const Cell& cell) const {
  return PcAttributeSgr(
      {cell.foreground & 15, cell.background & 7, cell.foreground >= 16},
      colour_ ? SgrForm::kColour : SgrForm::kMonochrome);
}

Cell& AnsiScreen::DrawnCell(int row, int column) {
  return shown_[static_cast<std::size_t>(row - 1) * ScreenGrid::kColumns +
                (column - 1)];
}

void AnsiScreen::MoveCursor(int row, int column, std::string& out) {
  if (cursor_known_ && cursor_row_ == row && cursor_column_ == column) return;
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
  cursor_known_ = true;
  cursor_row_ = row;
  cursor_column_ = column;
}

void AnsiScreen::DrawCell(int row, int column, const Cell& cell,
                          std::string& out) {
  MoveCursor(row, column, out);
  if (!attributes_known_ || !SameAttributes(attributes_, cell)) {
    out += Attributes(cell);
    attributes_ = cell;
    attributes_known_ = true;
  }
  out += Cp437Glyph(cell.byte);
  DrawnCell(row, column) = cell;
  if (column == ScreenGrid::kColumns) {
    cursor_known_ = false;
  } else {
    ++cursor_column_;
  }
}

void AnsiScreen::DrawAll(const ScreenGrid& grid, std::string& out) {
  rows_ = grid.rows();
  shown_.assign(static_cast<std::size_t>(rows_) * ScreenGrid::kColumns, Cell{});
  // Whole screen as scrolling region, home, clear.
  out += "\x1b[0m\x1b[r\x1b[H\x1b[2J";
  attributes_known_ = false;
  cursor_known_ = false;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      DrawCell(row, column, grid.At(row, column), out);
    }
  }
  drawn_ = true;
}

bool AnsiScreen::ScrolledByOne(const ScreenGrid& grid) const {
  if (rows_ < 2) return false;
  const std::size_t width = ScreenGrid::kColumns;
  bool same = true;
  for (int row = 1; row < rows_; ++row) {
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      const Cell& now = grid.At(row, column);
      if (!(now == shown_[row * width + (column - 1)])) return false;
      if (!(now == shown_[(row - 1) * width + (column - 1)])) same = false;
    }
  }
  return !same;
}

void AnsiScreen::ScrollUp(const ScreenGrid& grid, std::string& out) {
  // The new bottom row takes the attributes in force at the line end.
  const Cell blank{' ', grid.At(rows_, 1).foreground,
                   grid.At(rows_, 1).background};
  MoveCursor(rows_, 1, out);
  if (!attributes_known_ || !SameAttributes(attributes_, blank)) {
    out += Attributes(blank);
    attributes_ = blank;
    attributes_known_ = true;
  }
  out += '\n';
  std::copy(shown_.begin() + ScreenGrid::kColumns, shown_.end(),
            shown_.begin());
  std::fill(shown_.end() - ScreenGrid::kColumns, shown_.end(), blank);
  cursor_row_ = rows_;
  cursor_column_ = 1;
}

std::string AnsiScreen::Update(const ScreenGrid& grid) {
  std::string body;
  if (!drawn_ || grid.rows() != rows_) {
    DrawAll(grid, body);
  } else {
    if (ScrolledByOne(grid)) ScrollUp(grid, body);
    for (int row = 1; row <= rows_; ++row) {
      for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
        const Cell& cell = grid.At(row, column);
        if (!(cell == DrawnCell(row, column)))
          DrawCell(row, column, cell, body);
      }
    }
  }
  const int row = grid.cursor_row();
  const int column = std::min(grid.cursor_column(), ScreenGrid::kColumns);
  if (body.empty() && cursor_known_ && cursor_row_ == row &&
      cursor_column_ == column) {
    return body;
  }
  MoveCursor(row, column, body);
  // The cursor is hidden while the screen changes, so it does not fly
  // across the frame.
  return "\x1b[?25l" + body + "\x1b[?25h";
}

}  // namespace kestovar
