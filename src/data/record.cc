#include "data/record.h"

#include <cstdio>

namespace kestovar::data {
namespace {

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string TwoDigits(int value) {
  char digits[3] = {static_cast<char>('0' + value / 10 % 10),
                    static_cast<char>('0' + value % 10), 0};
  return digits;
}

}  // namespace

std::string Record::Line() const {
  std::string line(1, kind);
  line += TwoDigits(month);
  line += TwoDigits(day);
  line += field;
  line += marker;
  line += text;
  return line;
}

std::optional<Category> RecordCategory(char letter) {
  if (letter == 'Y') return Category::kReminders;
  std::optional<Category> category = CategoryOfLetter(letter);
  if (category == Category::kUsers) return std::nullopt;
  return category;
}

bool ValidDate(int month, int day, bool whole_month) {
  static constexpr int kLengths[] = {31, 29, 31, 30, 31, 30,
                                     31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return false;
  if (day == 0) return whole_month;
  return day >= 1 && day <= kLengths[month - 1];
}

std::string MonthFileName(int month) {
  return std::string("ZENTA.") + kMonths[(month - 1) % 12];
}

std::string YearField(int year) {
  if (year <= 0 || year > 9999) return "    ";
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", year);
  return digits;
}

std::string EndField(int month, int day) {
  return TwoDigits(month) + TwoDigits(day);
}

}  // namespace kestovar::data
