#include "data/charset.h"

#include <errno.h>
#include <iconv.h>
#include <locale.h>

#include <stdexcept>

namespace kestovar::data {
namespace {

iconv_t Open(const char* to, const std::string& from) {
  iconv_t cd = iconv_open(to, from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::invalid_argument("unknown character set " + from);
  }
  return cd;
}

// Transliteration follows LC_CTYPE; the C locale's tables lack accented
// letters, so C.UTF-8 is used for the duration of a conversion.
class TransliterationLocale {
 public:
  TransliterationLocale() {
    locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (locale_ != static_cast<locale_t>(0)) previous_ = uselocale(locale_);
  }
  ~TransliterationLocale() {
    if (locale_ == static_cast<locale_t>(0)) return;
    uselocale(previous_);
    freelocale(locale_);
  }

 private:
  locale_t locale_;
  locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace

Cp437Encoder::Cp437Encoder(const std::string& charset)
    : exact_(Open("CP437//TRANSLIT", charset)) {}

Cp437Encoder::~Cp437Encoder() { iconv_close(static_cast<iconv_t>(exact_)); }

std::string Cp437Encoder::Encode(std::string_view text, int& transliterated) {
  TransliterationLocale locale;
  iconv_t cd = static_cast<iconv_t>(exact_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char buffer[1024];
  while (in_left > 0) {
    char* o = buffer;
    std::size_t o_left = sizeof buffer;
    std::size_t result = iconv(cd, &in, &in_left, &o, &o_left);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (result != static_cast<std::size_t>(-1)) {
      transliterated += static_cast<int>(result);
      continue;
    }
    if (errno == E2BIG) continue;
    // An invalid or incomplete sequence, or a character with no
    // transliteration: one byte becomes "?".
    out += '?';
    ++transliterated;
    ++in;
    --in_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* o = buffer;
  std::size_t o_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &o, &o_left);
  out.append(buffer, static_cast<std::size_t>(o - buffer));
  return out;
}

std::string Cp437ToUtf8(std::string_view text) {
  static iconv_t cd = Open("UTF-8", "CP437");
  std::string out;
  char buffer[4];
  for (char c : text) {
    char* in = &c;
    std::size_t in_left = 1;
    char* o = buffer;
    std::size_t o_left = sizeof buffer;
    if (iconv(cd, &in, &in_left, &o, &o_left) == static_cast<std::size_t>(-1)) {
      out += '?';
    } else {
      out.append(buffer, static_cast<std::size_t>(o - buffer));
    }
  }
  return out;
}

bool LooksLikeUtf8(std::string_view text) {
  bool any = false;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                         : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
    }
    any = true;
    i += length;
  }
  return any;
}

std::string BlankControls(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  return out;
}

}  // namespace kestovar::data
