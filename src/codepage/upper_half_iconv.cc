#include <iconv.h>

#include <stdexcept>

#include "codepage/upper_half.h"

namespace kestovar {

// Through iconv, one byte at a time.
std::array<std::string, 128> UpperHalf(int number) {
  const std::string name = "CP" + std::to_string(number);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("iconv has no converter for code page " +
                             std::to_string(number) +
                             " (is the C library's gconv module missing?)");
  }
  std::array<std::string, 128> upper;
  for (int b = 128; b < 256; ++b) {
    char in_byte = static_cast<char>(b);
    char out[8];
    char* in = &in_byte;
    std::size_t in_left = 1;
    char* o = out;
    std::size_t o_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &in_left, &o, &o_left) == static_cast<std::size_t>(-1) ||
        o == out) {
      upper[b - 128] = kReplacement;
    } else {
      upper[b - 128].assign(out, static_cast<std::size_t>(o - out));
    }
  }
  iconv_close(cd);
  return upper;
}

}  // namespace kestovar
