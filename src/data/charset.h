// Text between a source's character set and code page 437, through iconv.
//
// A character code page 437 lacks becomes its closest transliteration
// ("ő" -> "o", "—" -> "--"), or "?" when there is none; each such
// character is counted. Bytes that are not valid in the source's character
// set become "?" and are counted too. Transliteration uses the C.UTF-8
// locale's tables for the calling thread only.
#ifndef KESTOVAR_DATA_CHARSET_H_
#define KESTOVAR_DATA_CHARSET_H_

#include <string>
#include <string_view>

namespace kestovar::data {

class Cp437Encoder {
 public:
  // `charset` as iconv names it ("UTF-8", "ISO-8859-1", "KOI8-R"). Throws
  // std::invalid_argument when iconv does not know it.
  explicit Cp437Encoder(const std::string& charset);
  ~Cp437Encoder();
  Cp437Encoder(const Cp437Encoder&) = delete;
  Cp437Encoder& operator=(const Cp437Encoder&) = delete;

  // `text` in code page 437; adds the characters transliterated or
  // replaced to `transliterated`.
  std::string Encode(std::string_view text, int& transliterated);

 private:
  void* exact_;  // iconv_t
};

// Code page 437 bytes as UTF-8, byte for byte reversible by Cp437Encoder
// ("UTF-8") for every byte but NUL.
std::string Cp437ToUtf8(std::string_view text);

// True when `text` holds bytes of 128 and above and they all form valid
// multi-byte UTF-8 sequences: text saved as UTF-8 rather than code page
// 437.
bool LooksLikeUtf8(std::string_view text);

// `text` with every control character (bytes 0 to 31 and 127) made a
// blank, so that outside text can neither break a record's line nor send
// a control sequence to a caller's terminal.
std::string BlankControls(std::string_view text);

}  // namespace kestovar::data

#endif  // KESTOVAR_DATA_CHARSET_H_
