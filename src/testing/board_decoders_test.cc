// The readers of the board formats on small hand-written outputs: what
// each description takes as a code.
#include "testing/board_decoders.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

using Rows = std::vector<std::string>;
using Codes = std::vector<std::string>;

TEST(BoardDecodersTest, PipeCodesAreAPipeAndTwoCharacters) {
  const ShownText shown = ReadPipe("|14a|UHb|CLc|PA|31||07d|\r\n|");
  EXPECT_EQ(shown.rows, (Rows{"ab", "c|d|", "|"}));
  EXPECT_EQ(shown.clears, 1);
  EXPECT_EQ(shown.pauses, 1);
  EXPECT_EQ(shown.other_codes, (Codes{"|UH"}));
}

TEST(BoardDecodersTest, PcboardColoursAndMacros) {
  const ShownText shown =
      ReadPcboard("@X1Fa@x0fb@USER@c@CLS@d@PAUSE@@@X07e@\r\n@X00@ f");
  EXPECT_EQ(shown.rows, (Rows{"abc", "d@e@", "@ f"}));
  EXPECT_EQ(shown.clears, 1);
  EXPECT_EQ(shown.pauses, 1);
  EXPECT_EQ(shown.other_codes, (Codes{"@USER@", "@X00", "@ "}));
}

TEST(BoardDecodersTest, CtrlACodesAndAtCodes) {
  const ShownText shown =
      ReadCtrlA("\x01Ha\x01Lb\x01P\x01Zc@NAME@d@\x01N@\r\n");
  EXPECT_EQ(shown.rows, (Rows{"a", "bcd@@"}));
  EXPECT_EQ(shown.clears, 1);
  EXPECT_EQ(shown.pauses, 1);
  EXPECT_EQ(shown.other_codes, (Codes{"Ctrl-A Z", "@NAME@"}));
}

TEST(BoardDecodersTest, RowsEndAtEightyColumnsAndControlBytesAreFound) {
  const ShownText shown = ReadPipe(std::string(81, 'x') + "\x1b");
  EXPECT_EQ(shown.rows, (Rows{std::string(80, 'x'), "x"}));
  EXPECT_EQ(shown.other_codes, (Codes{"control byte 27"}));
}

TEST(BoardDecodersTest, HtmlRowsAndText) {
  const ShownText page = ReadHtml(
      "<title>x</title><body><pre>\n<span class=\"f7\">a&lt;&amp;</span>\n"
      "\n</pre>\n<hr>\n<pre>\nb\n</pre>");
  EXPECT_EQ(page.rows, (Rows{"a<&", "", "b"}));
  EXPECT_EQ(page.clears, 1);
  EXPECT_EQ(ReadText("a\n\nb").rows, (Rows{"a", "", "b"}));
}

}  // namespace
}  // namespace kestovar
