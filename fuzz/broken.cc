#include "fuzz/broken.h"

#include <cstdio>
#include <cstdlib>

namespace kestovar::fuzz {

void Broken(const char* property, std::string_view detail) {
  std::fprintf(stderr, "property broken: %s\n", property);
  if (!detail.empty()) {
    std::fprintf(stderr, "  at: \"");
    for (char c : detail.substr(0, 200)) {
      unsigned char byte = static_cast<unsigned char>(c);
      if (byte >= 32 && byte < 127 && byte != '"' && byte != '\\') {
        std::fputc(byte, stderr);
      } else {
        std::fprintf(stderr, "\\x%02x", byte);
      }
    }
    std::fprintf(stderr, "\"%s\n", detail.size() > 200 ? " ..." : "");
  }
  std::abort();
}

}  // namespace kestovar::fuzz
