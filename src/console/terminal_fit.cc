/*
 * Decides between live drawing and text by looking at TERM first and the size second, and words
 * the reason.
 */
#include "console/terminal_fit.h"

#include <string_view>

#include "console/screen_grid.h"

namespace kestovar {
namespace {

constexpr int kRowsNeeded = 24;

}  // namespace

std::string WhyNotLive(const char* term, TerminalSize size) {
  if (term == nullptr || term[0] == '\0') return "TERM is not set";
  if (std::string_view(term) == "dumb") return "TERM is dumb";
  // Each dimension is judged alone and 0 means unknown: 0 by 20 is refused for its rows only.
  const bool narrow = size.columns > 0 && size.columns < ScreenGrid::kColumns;
  const bool short_of_rows = size.rows > 0 && size.rows < kRowsNeeded;
  if (!narrow && !short_of_rows) return {};
  return "the terminal is " + std::to_string(size.columns) + " columns by " +
         std::to_string(size.rows) + " rows, smaller than 80 by 24";
}

}  // namespace kestovar
