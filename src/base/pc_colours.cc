#include "base/pc_colours.h"

namespace kestovar {

std::string PcAttributeSgr(const PcAttribute& attribute, SgrForm form) {
  const int foreground = attribute.foreground & 15;
  const bool bright = foreground >= 8;
  const int ansi_foreground = kAnsiColourOfPc[foreground & 7];
  const int ansi_background = kAnsiColourOfPc[attribute.background & 7];
  std::string sgr = "\x1b[0";
  switch (form) {
    case SgrForm::kColour:
      sgr += ';' + std::to_string((bright ? 90 : 30) + ansi_foreground);
      sgr += ';' + std::to_string(40 + ansi_background);
      break;
    case SgrForm::kMonochrome:
      if (bright) sgr += ";1";
      if ((attribute.background & 7) != 0) sgr += ";7";
      break;
    case SgrForm::kAnsiSys:
      if (bright) sgr += ";1";
      sgr += ';' + std::to_string(30 + ansi_foreground);
      sgr += ';' + std::to_string(40 + ansi_background);
      break;
  }
  if (attribute.blink) sgr += ";5";
  sgr += 'm';
  return sgr;
}

}  // namespace kestovar
