#include "config/category.h"

namespace kestovar {

// The table is indexed by the enumeration.
static_assert([] {
  for (int i = 0; i < kCategoryCount; ++i) {
    if (IndexOf(kCategories[i].category) != i) return false;
  }
  return IndexOf(Category::kUsers) == kAlmanacCategoryCount;
}());

std::optional<Category> CategoryOfLetter(char letter) {
  for (const CategoryInfo& info : kCategories) {
    if (info.letter == letter) return info.category;
  }
  return std::nullopt;
}

bool CategorySet::AnyAlmanac() const {
  for (int i = 0; i < kAlmanacCategoryCount; ++i) {
    if (bits_[i]) return true;
  }
  return false;
}

}  // namespace kestovar
