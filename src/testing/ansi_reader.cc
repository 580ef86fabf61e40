#include "testing/ansi_reader.h"

#include "display/display_parser.h"

namespace kestovar {

void ReadAnsi(std::string_view bytes, DisplayGrid& grid) {
  PcAttribute attribute;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() &&
             static_cast<unsigned char>(bytes[end]) >= 0x20 &&
             static_cast<unsigned char>(bytes[end]) <= 0x3F) {
        ++end;
      }
      if (end == bytes.size()) return;
      const std::string_view sequence = bytes.substr(i, end + 1 - i);
      const std::string_view parameters = bytes.substr(i + 2, end - i - 2);
      switch (bytes[end]) {
        case 'm':
          ApplySgrParameters(parameters, attribute);
          break;
        case 'J':
          if (parameters == "2") grid.ClearScreen();
          break;
        default:
          grid.MoveCursor(sequence);
          break;
      }
      i = end + 1;
      continue;
    }
    if (c == '\r') {
      grid.CarriageReturn();
    } else if (c == '\n') {
      grid.LineFeed();
    } else if (c >= 32 && c != 127) {
      grid.Put(c, attribute);
    }
    ++i;
  }
}

}  // namespace kestovar
