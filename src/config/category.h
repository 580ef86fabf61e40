// The categories a bulletin can carry, and everything that differs between
// them, in one table.
//
// The six almanac categories come first, in the order the bulletin writes
// their sections; the users' birthdays come last. Code that handles every
// category walks kCategories; code for one category looks it up.
#ifndef KESTOVAR_CONFIG_CATEGORY_H_
#define KESTOVAR_CONFIG_CATEGORY_H_

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

namespace kestovar {

enum class Category {
  kBirths,
  kDeaths,
  kHolidays,
  kReligious,
  kEvents,
  kReminders,
  kUsers,
};

inline constexpr int kCategoryCount = 7;
// Categories 0 to kAlmanacCategoryCount - 1 are read from the almanac files.
inline constexpr int kAlmanacCategoryCount = 6;

// How an entry of the category becomes a line of the bulletin.
enum class EntryFormat {
  kYearKept,     // "    In " and the entry from column 6, any year kept
  kYearBlanked,  // as kYearKept; a year 0 becomes blanks
  kYearly,       // as kYearKept; a year 0 becomes "Yearly,"
  kReminder,     // four blanks and the entry from column 11
  kUserName,     // a name in the users' table
};

struct CategoryInfo {
  Category category;
  char letter;   // in CATEGORIES= and in column 1 of a record
  int capacity;  // entries a list of the category holds
  // The bulletin section's heading; the users' heading follows the board
  // name. `heading_beside_users` replaces it when today's users' table has
  // names (only births differ).
  std::string_view heading;
  std::string_view heading_beside_users;
  bool written_when_empty;       // the section's closing blank line stays
  std::string_view report_word;  // singular, in the completion report
  EntryFormat format;
};

inline constexpr std::array<CategoryInfo, kCategoryCount> kCategories = {{
    {Category::kBirths, 'B', 150, " Celebrities born on this date ...",
     " Other celebrities born on this date ...", false, "birthday",
     EntryFormat::kYearKept},
    {Category::kDeaths, 'D', 150, "Notables who died on this date ...",
     "Notables who died on this date ...", false, "death",
     EntryFormat::kYearBlanked},
    {Category::kHolidays, 'H', 150, "Celebrations around the world ...",
     "Celebrations around the world ...", false, "holiday",
     EntryFormat::kYearly},
    {Category::kReligious, 'I', 150, "Religious occasions of note ...",
     "Religious occasions of note ...", false, "religious event",
     EntryFormat::kYearly},
    {Category::kEvents, 'S', 150, " Events on this day in history ...",
     " Events on this day in history ...", true, "special event",
     EntryFormat::kYearly},
    {Category::kReminders, 'R', 150, " And remember ...", " And remember ...",
     true, "reminder", EntryFormat::kReminder},
    {Category::kUsers, 'U', 80, " users celebrating birthdays ...",
     " users celebrating birthdays ...", false, "users' birthday",
     EntryFormat::kUserName},
}};

constexpr const CategoryInfo& InfoOf(Category category) {
  return kCategories[static_cast<int>(category)];
}

constexpr int IndexOf(Category category) { return static_cast<int>(category); }

// The category of `letter` (capitals only), or nullopt.
std::optional<Category> CategoryOfLetter(char letter);

// A set of categories: those chosen in CATEGORIES=.
class CategorySet {
 public:
  bool Has(Category category) const { return bits_[IndexOf(category)]; }
  void Add(Category category) { bits_.set(IndexOf(category)); }
  // True when any of the six almanac categories is in the set.
  bool AnyAlmanac() const;
  bool Any() const { return bits_.any(); }
  bool operator==(const CategorySet&) const = default;

 private:
  std::bitset<kCategoryCount> bits_;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONFIG_CATEGORY_H_
