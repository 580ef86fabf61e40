#include "codepage/code_page.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "base/cp437.h"
#include "codepage/upper_half.h"

namespace kestovar {
namespace {

constexpr int kPages[] = {437, 737, 775, 850, 852, 855, 857,
                          860, 861, 862, 863, 865, 866, 869};

// The one character of `utf8`, or 0 when it is not exactly one.
char32_t OnlyCharacter(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const unsigned char lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead < 0x80   ? 1
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                                           : 4;
  if (utf8.size() != length) return 0;
  if (length == 1) return lead;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  }
  return c;
}

}  // namespace

std::span<const int> SupportedCodePages() { return kPages; }

std::string SupportedCodePageList() {
  std::string list;
  const std::span<const int> pages = SupportedCodePages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) list += i + 1 == pages.size() ? " and " : ", ";
    list += std::to_string(pages[i]);
  }
  return list;
}

CodePage::CodePage(int number) : number_(number) {
  for (int b = 0; b < 128; ++b) {
    glyphs_[b] = Cp437Glyph(static_cast<unsigned char>(b));
  }
  if (number == 437) {
    for (int b = 128; b < 256; ++b) {
      glyphs_[b] = Cp437Glyph(static_cast<unsigned char>(b));
    }
  } else {
    std::array<std::string, 128> upper = UpperHalf(number);
    for (int b = 128; b < 256; ++b) glyphs_[b] = std::move(upper[b - 128]);
  }
  for (int b = 128; b < 256; ++b) {
    const char32_t c = OnlyCharacter(glyphs_[b]);
    if (c != 0 && c != 0xFFFD) bytes_.emplace(c, static_cast<unsigned char>(b));
  }
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 128) {
      out += c;
    } else {
      out += glyphs_[b];
    }
  }
  return out;
}

std::optional<unsigned char> CodePage::Byte(char32_t character) const {
  auto found = bytes_.find(character);
  if (found == bytes_.end()) return std::nullopt;
  return found->second;
}

const CodePage& CodePageFor(int number) {
  const std::span<const int> pages = SupportedCodePages();
  if (std::find(pages.begin(), pages.end(), number) == pages.end()) {
    throw std::invalid_argument("code page " + std::to_string(number) +
                                " is not one of " + SupportedCodePageList());
  }
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<CodePage>> made;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<CodePage>& page = made[number];
  if (!page) page.reset(new CodePage(number));
  return *page;
}

std::optional<int> ParseCodePage(std::string_view text) {
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const int number = std::stoi(std::string(text));
  const std::span<const int> pages = SupportedCodePages();
  if (std::find(pages.begin(), pages.end(), number) == pages.end()) {
    return std::nullopt;
  }
  return number;
}

}  // namespace kestovar
