// Text helpers shared by every part of the program.
//
// All of them work on bytes: only the ASCII letters a to z have a case,
// and only the space character (32) counts as a blank (a tab is trimmed
// only where a name says so). Nothing here allocates more than its result.
#ifndef KESTOVAR_BASE_TEXT_H_
#define KESTOVAR_BASE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace kestovar {

// Reads a number from the start of `text`: blanks, tabs and line feeds are
// skipped, then an optional sign, digits and an optional decimal fraction
// up to the first character that cannot continue the number. Text that
// starts no number reads as 0. The value is rounded to the nearest whole
// number, a half going to the even neighbour, and clamped to the range of
// int32_t so that callers can tell a value outside 16 bits.
int32_t ReadNumber(std::string_view text);

// True for a text of one or more of the digits 0 to 9 and nothing else.
constexpr bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Decimal text with one leading blank when not negative: 5 -> " 5",
// -5 -> "-5".
std::string FormatNumber(int32_t value);

// Turns a to z into A to Z, or A to Z into a to z; every other byte stays.
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

// Removes the space character (only) at the start, at the end, or both.
std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);
// Removes blanks and tabs at both ends, as the data tools' input formats
// (calendar files, CSV fields) allow either.
std::string_view TrimBlanksAndTabs(std::string_view text);

// Column `column` (counted from 1) of `text`, or '\0' when the text is too
// short to have it. A test on a missing column therefore never matches a
// real character the caller asks for (callers never compare with NUL;
// NUL bytes are dropped when lines are read).
constexpr char ColumnAt(std::string_view text, std::size_t column) {
  return column >= 1 && column <= text.size() ? text[column - 1] : '\0';
}

// Columns `first` to `first + count - 1` of `text` (counted from 1), cut
// short where the text ends; empty when the text does not reach `first`.
constexpr std::string_view Columns(std::string_view text, std::size_t first,
                                   std::size_t count) {
  if (first < 1 || first > text.size()) return {};
  return text.substr(first - 1, count);
}

}  // namespace kestovar

#endif  // KESTOVAR_BASE_TEXT_H_
