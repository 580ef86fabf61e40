// Which lines a reader may pass over unread: a filter keeps the lines
// whose first character is `first` or whose characters 2 to 5 are `key`,
// and rejects every other line (so also any shorter than five characters
// that does not start with `first`).
#ifndef KESTOVAR_BASE_LINE_FILTER_H_
#define KESTOVAR_BASE_LINE_FILTER_H_

#include <cstring>
#include <string_view>

namespace kestovar {

struct LineFilter {
  char first = '\0';
  char key[4] = {};

  bool Rejects(std::string_view line) const {
    return (line.empty() || line[0] != first) &&
           (line.size() < 5 || std::memcmp(line.data() + 1, key, 4) != 0);
  }
};

}  // namespace kestovar

#endif  // KESTOVAR_BASE_LINE_FILTER_H_
