/*
 * Keeps the latest screen as UTF-8 text in one of two fixed buffers. Present and EndOfRun both go
 * through Keep, which fills the buffer not in use and then switches current_ to it; Text reads
 * whichever buffer current_ names.
 */
#include "console/log_terminal.h"

#include <algorithm>
#include <cstring>

#include "base/cp437.h"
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

// A new grid has version 0, as kept_version_ has at first, so the version only counts once a copy
// exists; otherwise an untouched screen would never be kept.
void LogTerminal::Keep(const ScreenGrid& grid) {
  // Called on every change of the screen, so it keeps to plain loops.
  if (current_.load() >= 0 && grid.version() == kept_version_) return;
  kept_version_ = grid.version();
  // From -1 or 1 this picks buffer 0, from 0 buffer 1, so the complete copy is not written over.
  const int target = current_.load() == 0 ? 1 : 0;
  char* out = buffers_[target].get();
  std::size_t length = 0;
  const int rows = std::min(grid.rows(), kMaxRows);
  for (int row = 1; row <= rows; ++row) {
    std::span<const Cell> cells = grid.Row(row).first(columns_);
    std::size_t last = cells.size();
    while (last > 0 && cells[last - 1].byte == ' ') --last;
    for (const Cell& cell : cells.first(last)) {
      if (cell.byte >= 0x20 && cell.byte < 0x7F) {
        out[length++] = static_cast<char>(cell.byte);
        continue;
      }
      const std::string_view glyph = Cp437Glyph(cell.byte);
      std::memcpy(out + length, glyph.data(), glyph.size());
      length += glyph.size();
    }
    out[length++] = '\n';
  }
  lengths_[target] = length;
  // Stored last: a handler that interrupts the loop above still finds the previous copy with its
  // own length.
  current_.store(target);
}

std::string_view LogTerminal::Text() const {
  const int index = current_.load();
  if (index < 0) return {};
  return {buffers_[index].get(), lengths_[index]};
}

}  // namespace kestovar
