// The pipe dialect follows Mystic BBS's display code table ("Text Color
// MCI Codes", "Screen/Cursor Related Codes"): |00 to |15 the foreground,
// |16 to |23 the background, |24 to |31 the background with blink, |CL
// clear screen, |PA pause. Mystic's table has no wait for Enter of its
// own here: a pause stands for it.
#include <cstdio>

#include "display/code_writer.h"

namespace kestovar {
namespace {

std::string PipeCode(const PcAttribute& attribute) {
  char code[8];
  std::snprintf(code, sizeof code, "|%02d|%02d", attribute.foreground & 15,
                (attribute.blink ? 24 : 16) + (attribute.background & 7));
  return code;
}

constexpr Dialect kPipe = {
    .attribute_code = PipeCode,
    // Every Mystic code is '|' and two characters.
    .code_starts = "|",
    .clear = "|CL",
    .pause = "|PA",
    .enter = "|PA",
    .end = "|07|16",
};

}  // namespace

std::unique_ptr<DisplaySink> MakePipeWriter(OutputFile& out) {
  return std::make_unique<CodeWriter>(kPipe, out);
}

}  // namespace kestovar
