#include "almanac/section_list.h"

namespace kestovar {

std::string& SectionList::AddLine(std::string_view line) {
  std::string& slot = slots_[count_];
  slot.assign(line);
  if (count_ < capacity()) ++count_;
  return slot;
}

void SectionList::ExtendLast(std::string_view text) {
  if (count_ == 0) count_ = 1;
  std::string& last = slots_[count_ - 1];
  if (last.size() >= kMaxEntryLength) return;
  last += ' ';
  last.append(text.substr(0, kMaxEntryLength - last.size()));
}

}  // namespace kestovar
