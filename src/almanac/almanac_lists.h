// What the readers gather for a run: a list per almanac category and the
// users' birthdays of the three run days.
#ifndef KESTOVAR_ALMANAC_ALMANAC_LISTS_H_
#define KESTOVAR_ALMANAC_ALMANAC_LISTS_H_

#include <vector>

#include "almanac/section_list.h"
#include "config/category.h"

namespace kestovar {

class AlmanacLists {
 public:
  AlmanacLists();

  // The list of an almanac category; kUsers has none (std::out_of_range).
  SectionList& operator[](Category category);
  const SectionList& operator[](Category category) const;

  // The entries of all the lists together.
  int TotalCount() const;

 private:
  std::vector<SectionList> lists_;  // indexed by Category
};

struct UserBirthdays {
  SectionList yesterday{InfoOf(Category::kUsers).capacity};
  SectionList today{InfoOf(Category::kUsers).capacity};
  SectionList tomorrow{InfoOf(Category::kUsers).capacity};

  int TotalCount() const;
  // The largest of the three counts: the rows of the users' table.
  int MostInOneDay() const;
};

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_ALMANAC_LISTS_H_
