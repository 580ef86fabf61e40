/*
 * Keeps one list per almanac category, built in the category table's order so that a category's
 * index finds its list. Totals and the largest day come from the fill counts, so lines that
 * overflowed into a spare slot are not included.
 */
#include "almanac/almanac_lists.h"

#include <algorithm>

namespace kestovar {

AlmanacLists::AlmanacLists() {
  lists_.reserve(kAlmanacCategoryCount);
  for (int i = 0; i < kAlmanacCategoryCount; ++i) {
    lists_.emplace_back(kCategories[i].capacity);
  }
}

SectionList& AlmanacLists::operator[](Category category) {
  return lists_.at(IndexOf(category));
}

const SectionList& AlmanacLists::operator[](Category category) const {
  return lists_.at(IndexOf(category));
}

int AlmanacLists::TotalCount() const {
  int total = 0;
  for (const SectionList& list : lists_) total += list.count();
  return total;
}

int UserBirthdays::TotalCount() const {
  return yesterday.count() + today.count() + tomorrow.count();
}

int UserBirthdays::MostInOneDay() const {
  return std::max({yesterday.count(), today.count(), tomorrow.count()});
}

}  // namespace kestovar
