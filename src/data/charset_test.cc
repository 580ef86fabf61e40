#include "data/charset.h"

#include <gtest/gtest.h>

namespace kestovar::data {
namespace {

TEST(Cp437EncoderTest, KeepsWhatCodePage437HasAndCountsTheRest) {
  Cp437Encoder encoder("UTF-8");
  struct Case {
    const char* text;
    const char* expected;
    int transliterated;
  } cases[] = {
      {"plain text", "plain text", 0},
      {"caf\xC3\xA9 \xC3\xB1", "caf\x82 \xA4", 0},          // é ñ
      {"Erd\xC5\x91s", "Erdos", 1},                         // ő
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D", "\"quoted\"", 2},  // “ ”
      {"bad \xFF byte", "bad ? byte", 1},
      {"cut \xC3", "cut ?", 1},
  };
  for (const Case& c : cases) {
    int count = 0;
    EXPECT_EQ(encoder.Encode(c.text, count), c.expected) << c.text;
    EXPECT_EQ(count, c.transliterated) << c.text;
  }
}

TEST(Cp437EncoderTest, OtherCharacterSets) {
  Cp437Encoder latin1("ISO-8859-1");
  int count = 0;
  EXPECT_EQ(latin1.Encode("caf\xE9", count), "caf\x82");
  EXPECT_EQ(count, 0);
  EXPECT_THROW(Cp437Encoder("NO-SUCH-CHARSET"), std::invalid_argument);
}

TEST(Cp437ToUtf8Test, EveryByteButNulComesBack) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  Cp437Encoder encoder("UTF-8");
  int count = 0;
  EXPECT_EQ(encoder.Encode(Cp437ToUtf8(all), count), all);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Cp437ToUtf8("\x82t\xE9"), "\xC3\xA9t\xCE\x98");
}

TEST(LooksLikeUtf8Test, Cases) {
  EXPECT_TRUE(LooksLikeUtf8("caf\xC3\xA9"));
  EXPECT_FALSE(LooksLikeUtf8("caf\x82"));  // code page 437 é
  EXPECT_FALSE(LooksLikeUtf8("plain"));
  EXPECT_FALSE(LooksLikeUtf8("\xC3\xA9\x82"));
}

TEST(BlankControlsTest, LineBreaksAndEscapesBecomeBlanks) {
  EXPECT_EQ(BlankControls("a\r\nb\x1B[2Jc\td\x7F"), "a  b [2Jc d ");
}

}  // namespace
}  // namespace kestovar::data
