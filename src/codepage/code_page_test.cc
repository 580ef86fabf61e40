#include "codepage/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <stdexcept>

#include "base/cp437.h"

namespace kestovar {
namespace {

TEST(CodePageTest, UpperHalvesShowTheirScripts) {
  struct Case {
    int page;
    unsigned char byte;
    const char* glyph;
  } cases[] = {
      {437, 0x82, "\xC3\xA9"},      // é
      {437, 0xE1, "\xC3\x9F"},      // ß
      {737, 0x80, "\xCE\x91"},      // Α
      {775, 0x80, "\xC4\x86"},      // Ć
      {852, 0x8B, "\xC5\x91"},      // ő
      {855, 0x80, "\xD1\x92"},      // ђ
      {862, 0x80, "\xD7\x90"},      // א
      {866, 0x80, "\xD0\x90"},      // А
      {866, 0xE0, "\xD1\x80"},      // р
      {866, 0xF0, "\xD0\x81"},      // Ё
      {869, 0xA4, "\xCE\x91"},      // Α
      {866, 0xC4, "\xE2\x94\x80"},  // ─, the boxes of the PC
  };
  for (const Case& c : cases) {
    const CodePage& page = CodePageFor(c.page);
    EXPECT_EQ(page.Glyph(c.byte), c.glyph) << c.page << " " << int{c.byte};
  }
}

TEST(CodePageTest, LowerHalfIsThePcsInEveryPage) {
  for (int number : SupportedCodePages()) {
    const CodePage& page = CodePageFor(number);
    for (int b = 0; b < 128; ++b) {
      ASSERT_EQ(page.Glyph(static_cast<unsigned char>(b)),
                Cp437Glyph(static_cast<unsigned char>(b)))
          << number << " " << b;
    }
    EXPECT_EQ(page.ToUtf8("a\tb\x01"), "a\tb\x01") << number;
  }
}

// Byte() reverses the upper half of every page, and what the page
// shows is what iconv's own converter makes of the byte.
TEST(CodePageTest, EveryDefinedByteComesBackAndAgreesWithIconv) {
  for (int number : SupportedCodePages()) {
    const CodePage& page = CodePageFor(number);
    const std::string name = "CP" + std::to_string(number);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
    int defined = 0;
    for (int b = 128; b < 256; ++b) {
      const std::string glyph(page.Glyph(static_cast<unsigned char>(b)));
      char byte = static_cast<char>(b);
      char* in = &byte;
      std::size_t in_left = 1;
      char out[8];
      char* o = out;
      std::size_t o_left = sizeof out;
      if (iconv(cd, &in, &in_left, &o, &o_left) ==
          static_cast<std::size_t>(-1)) {
        EXPECT_EQ(glyph, "\xEF\xBF\xBD") << name << " " << b;
        continue;
      }
      ++defined;
      EXPECT_EQ(glyph, std::string(out, static_cast<std::size_t>(o - out)))
          << name << " " << b;
      // Decode the glyph's one character and look it up again.
      const std::string again = page.ToUtf8(std::string(1, byte));
      EXPECT_EQ(again, glyph);
      char32_t c = 0;
      const unsigned char lead = static_cast<unsigned char>(glyph[0]);
      const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      c = lead & (0x7F >> length);
      for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(glyph[i]) & 0x3F);
      }
      EXPECT_EQ(page.Byte(c), static_cast<unsigned char>(b))
          << name << " " << b;
    }
    iconv_close(cd);
    EXPECT_GE(defined, 110) << name;
  }
}

TEST(CodePageTest, WhatAPageLacks) {
  EXPECT_EQ(CodePageFor(437).Byte(U'\u0416'), std::nullopt);  // Ж
  EXPECT_EQ(CodePageFor(866).Byte(U'\u0456'), std::nullopt);  // і
  EXPECT_EQ(CodePageFor(866).Byte(U'\u0416'), 0x86);
  EXPECT_THROW(CodePageFor(1252), std::invalid_argument);
}

TEST(ParseCodePageTest, OnlySupportedNumbers) {
  EXPECT_EQ(ParseCodePage("866"), 866);
  EXPECT_EQ(ParseCodePage("437"), 437);
  for (const char* bad : {"", "1252", "86", "cp866", "-866", "00866"}) {
    EXPECT_EQ(ParseCodePage(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(SupportedCodePageList().substr(0, 10), "437, 737, ");
}

}  // namespace
}  // namespace kestovar
