// The PC's sixteen text colours and how they are sent to a terminal.
//
// One table for every ANSI output of the suite (the live console and the
// viewer's outputs): PC colour numbers count blue as 1 and red as 4, ANSI
// the other way round, and PC brown (6) is ANSI yellow. The CGA palette
// gives each PC colour's exact red, green and blue.
#ifndef KESTOVAR_BASE_PC_COLOURS_H_
#define KESTOVAR_BASE_PC_COLOURS_H_

#include <cstdint>
#include <string>

namespace kestovar {

// A PC text attribute: foreground 0-15 (8-15 bright), background 0-7 and
// the blink bit.
struct PcAttribute {
  int foreground = 7;
  int background = 0;
  bool blink = false;

  bool operator==(const PcAttribute&) const = default;
};

// PC colour 0-7 -> ANSI colour 0-7.
inline constexpr int kAnsiColourOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The CGA palette, 0xRRGGBB by PC colour number (brown is 0xAA5500).
inline constexpr std::uint32_t kCgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

enum class SgrForm {
  kColour,      // 30-37 and 90-97 foregrounds, 40-47 backgrounds
  kMonochrome,  // bold for a bright foreground, reverse for a background
  kAnsiSys,     // as ANSI.SYS: bold (1) makes 30-37 bright
};

// One SGR sequence that sets every part of `attribute` (it starts with 0,
// so nothing of the previous one stays), blink as 5:
// "\x1b[0;93;44m", "\x1b[0;1;7;5m", "\x1b[0;1;33;44m".
std::string PcAttributeSgr(const PcAttribute& attribute, SgrForm form);

}  // namespace kestovar

#endif  // KESTOVAR_BASE_PC_COLOURS_H_
