// The pcboard dialect follows the "@X color codes" table of the PCBoard
// 15.3 manual: @X then the background digit (8 to F: blink) and the
// foreground digit, @CLS@ and @PAUSE@. The manual reserves two of them:
// @X00 saves the current colour and @XFF recalls it. So black on black is
// written @X80 (blinking black on black looks the same) and blinking white
// on light grey as @X7F, white on light grey without the blink. PCBoard
// has no wait for Enter: @PAUSE@ stands for it.
#include "display/code_writer.h"

namespace kestovar {
namespace {

std::string PcboardCode(const PcAttribute& attribute) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  int value = ((attribute.blink ? 8 : 0) + (attribute.background & 7)) * 16 +
              (attribute.foreground & 15);
  if (value == 0x00) value = 0x80;
  if (value == 0xFF) value = 0x7F;
  std::string code = "@X";
  code += kHex[value >> 4];
  code += kHex[value & 15];
  return code;
}

constexpr Dialect kPcboard = {
    .attribute_code = PcboardCode,
    // @X and two hex digits, and the @-macros (@CLS@, @USER@, ...).
    .code_starts = "@",
    .clear = "@CLS@",
    .pause = "@PAUSE@",
    .enter = "@PAUSE@",
    .end = "@X07",
};

}  // namespace

std::unique_ptr<DisplaySink> MakePcboardWriter(OutputFile& out) {
  return std::make_unique<CodeWriter>(kPcboard, out);
}

}  // namespace kestovar
