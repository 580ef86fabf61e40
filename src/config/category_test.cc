#include "config/category.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

TEST(CategoryTest, EachLetterNamesOneCategoryAndOthersNone) {
  for (const CategoryInfo& info : kCategories) {
    EXPECT_EQ(CategoryOfLetter(info.letter), info.category) << info.letter;
  }
  for (char letter : {'Y', 'b', 'u', ' ', 'C', '\0'}) {
    EXPECT_EQ(CategoryOfLetter(letter), std::nullopt) << letter;
  }
}

TEST(CategoryTest, UsersAloneAreNoAlmanacCategory) {
  CategorySet set;
  EXPECT_FALSE(set.Any());
  set.Add(Category::kUsers);
  EXPECT_TRUE(set.Any());
  EXPECT_FALSE(set.AnyAlmanac());
  for (int i = 0; i < kAlmanacCategoryCount; ++i) {
    CategorySet one;
    one.Add(kCategories[i].category);
    EXPECT_TRUE(one.AnyAlmanac()) << kCategories[i].letter;
    EXPECT_TRUE(one.Has(kCategories[i].category));
    EXPECT_FALSE(one.Has(Category::kUsers));
  }
}

}  // namespace
}  // namespace kestovar
