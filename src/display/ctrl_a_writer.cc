// The ctrl-a dialect follows Synchronet's "Ctrl-A codes" table: K B G C R
// M Y W the foreground colours, H high intensity, I blink, N normal, 0-7
// the backgrounds (black, red, green, brown, blue, magenta, cyan, light
// grey), L clear screen, P pause. Synchronet has no wait for Enter: a
// pause stands for it.
#include "base/pc_colours.h"
#include "display/code_writer.h"

namespace kestovar {
namespace {

std::string CtrlACode(const PcAttribute& attribute) {
  static constexpr char kForegroundLetter[8] = {'K', 'B', 'G', 'C',
                                                'R', 'M', 'Y', 'W'};
  std::string code = "\x01N";
  if (attribute.foreground >= 8) code += "\x01H";
  if (attribute.blink) code += "\x01I";
  code += '\x01';
  code += kForegroundLetter[attribute.foreground & 7];
  code += '\x01';
  code += static_cast<char>('0' + kAnsiColourOfPc[attribute.background & 7]);
  return code;
}

constexpr Dialect kCtrlA = {
    .attribute_code = CtrlACode,
    // A Ctrl-A in the text is written '?'; Synchronet also takes @-codes
    // (@CLS@, @USER@, ...) in its display files.
    .code_starts = "@",
    .clear = "\x01L",
    .pause = "\x01P",
    .enter = "\x01P",
    .end = "\x01N",
};

}  // namespace

std::unique_ptr<DisplaySink> MakeCtrlAWriter(OutputFile& out) {
  return std::make_unique<CodeWriter>(kCtrlA, out);
}

}  // namespace kestovar
