#include "testing/display_grid.h"

#include <algorithm>
#include <utility>

namespace kestovar {

DisplayGrid::DisplayGrid(int rows)
    : rows_(std::max(rows, 1)),
      cells_(static_cast<std::size_t>(rows_) * kColumns) {}

const GridCell& DisplayGrid::At(int row, int column) const {
  const int stored = (top_ + row - 1) % rows_;
  return cells_[static_cast<std::size_t>(stored) * kColumns + (column - 1)];
}

GridCell& DisplayGrid::Cell(int row, int column) {
  return const_cast<GridCell&>(std::as_const(*this).At(row, column));
}

bool DisplayGrid::operator==(const DisplayGrid& other) const {
  if (rows_ != other.rows_) return false;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!(At(row, column) == other.At(row, column))) return false;
    }
  }
  return true;
}

void DisplayGrid::Put(unsigned char byte, const PcAttribute& attribute) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    CarriageReturn();
    LineFeed();
  }
  Cell(row_, column_) = {byte, attribute};
  if (column_ == kColumns) {
    wrap_pending_ = true;
  } else {
    ++column_;
  }
}

void DisplayGrid::CarriageReturn() {
  column_ = 1;
  wrap_pending_ = false;
}

void DisplayGrid::LineFeed() {
  wrap_pending_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  top_ = (top_ + 1) % rows_;
  for (int column = 1; column <= kColumns; ++column) {
    Cell(rows_, column) = GridCell{};
  }
}

void DisplayGrid::ClearScreen() {
  std::fill(cells_.begin(), cells_.end(), GridCell{});
  top_ = 0;
  row_ = 1;
  column_ = 1;
  wrap_pending_ = false;
}

void DisplayGrid::MoveCursor(std::string_view sequence) {
  if (sequence.size() < 3) return;
  const char final_byte = sequence.back();
  std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  int values[2] = {0, 0};
  int index = 0;
  for (char c : parameters) {
    if (c == ';') {
      if (++index > 1) break;
    } else if (c >= '0' && c <= '9') {
      values[index] = std::min(values[index] * 10 + (c - '0'), 10000);
    }
  }
  const int count = std::max(values[0], 1);
  switch (final_byte) {
    case 'A':
      row_ = std::max(row_ - count, 1);
      break;
    case 'B':
      row_ = std::min(row_ + count, rows_);
      break;
    case 'C':
      column_ = std::min(column_ + count, kColumns);
      break;
    case 'D':
      column_ = std::max(column_ - count, 1);
      break;
    case 'H':
    case 'f':
      row_ = std::clamp(values[0], 1, rows_);
      column_ = std::clamp(values[1], 1, kColumns);
      break;
    default:
      return;
  }
  wrap_pending_ = false;
}

void DisplayGrid::Text(std::string_view text, const PcAttribute& attribute) {
  for (char c : text) Put(static_cast<unsigned char>(c), attribute);
}

void DisplayGrid::LineEnd() {
  CarriageReturn();
  LineFeed();
}

std::string DisplayGrid::Picture() const {
  std::string picture;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const unsigned char byte = At(row, column).byte;
      picture += byte >= 32 && byte < 127 ? static_cast<char>(byte) : '.';
    }
    picture += '\n';
  }
  return picture;
}

}  // namespace kestovar
