#include "console/log_terminal.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"
#include "console/screen_grid.h"

namespace kestovar {

LogTerminal::LogTerminal(int columns)
    : buffers_{std::make_unique<char[]>(kCapacity),
               std::make_unique<char[]>(kCapacity)},
      columns_(std::clamp(columns, 0, ScreenGrid::kColumns)) {}

void LogTerminal::Present(const ScreenGrid& grid) {
  if (!final_) Keep(grid);
}

void LogTerminal::EndOfRun(const ScreenGrid& grid) {
  if (final_) return;
  Keep(grid);
  final_ = true;
}

void LogTerminal::Keep(const ScreenGrid& grid) {
  const int target = current_.load() == 0 ? 1 : 0;
  char* out = buffers_[target].get();
  std::size_t length = 0;
  const int rows = std::min(grid.rows(), kMaxRows);
  for (int row = 1; row <= rows; ++row) {
    int last = columns_;
    while (last >= 1 && grid.At(row, last).byte == ' ') --last;
    for (int column = 1; column <= last; ++column) {
      const char* glyph = Cp437Glyph(grid.At(row, column).byte);
      const std::size_t size = std::strlen(glyph);
      std::memcpy(out + length, glyph, size);
      length += size;
    }
    out[length++] = '\n';
  }
  lengths_[target] = length;
  current_.store(target);
}

std::string_view LogTerminal::Text() const {
  const int index = current_.load();
  if (index < 0) return {};
  return {buffers_[index].get(), lengths_[index]};
}

}  // namespace kestovar
