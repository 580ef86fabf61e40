#include "almanac/section_list.h"

namespace kestovar {

void SectionList::AddLine(std::string_view line) {
  slots_[count_].assign(line);
  if (count_ < capacity()) ++count_;
}

void SectionList::ExtendLast(std::string_view text) {
  if (count_ == 0) count_ = 1;
  std::string& last = slots_[count_ - 1];
  last += ' ';
  last.append(text);
}

}  // namespace kestovar
