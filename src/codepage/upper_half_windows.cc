// Through Windows' own code pages (every DOS page here is one of them),
// one byte at a time.
#include <windows.h>

#include <stdexcept>

#include "codepage/upper_half.h"

namespace kestovar {

std::array<std::string, 128> UpperHalf(int number) {
  const UINT code_page = static_cast<UINT>(number);
  if (!IsValidCodePage(code_page)) {
    throw std::runtime_error("Windows has no converter for code page " +
                             std::to_string(number));
  }
  std::array<std::string, 128> upper;
  for (int b = 128; b < 256; ++b) {
    const char in = static_cast<char>(b);
    wchar_t wide[4];
    const int length =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, &in, 1, wide, 4);
    char out[16];
    const int got = length > 0
                        ? WideCharToMultiByte(CP_UTF8, 0, wide, length, out,
                                              sizeof out, nullptr, nullptr)
                        : 0;
    if (got <= 0) {
      upper[b - 128] = kReplacement;
    } else {
      upper[b - 128].assign(out, static_cast<std::size_t>(got));
    }
  }
  return upper;
}

}  // namespace kestovar
