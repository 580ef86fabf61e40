// Reads ANSI bytes (what the ansi output writes, or what a terminal's
// screen capture gives) into a DisplayGrid: printable bytes and code page
// 437 bytes 128-255 are characters, CR and LF move the cursor, SGR
// sequences set the attribute (display_parser.h's ApplySgrParameters),
// ESC [ 2 J clears, cursor sequences move. Other control bytes and
// sequences are ignored. For checking an output against its source.
#ifndef KESTOVAR_TESTING_ANSI_READER_H_
#define KESTOVAR_TESTING_ANSI_READER_H_

#include <string_view>

#include "testing/display_grid.h"

namespace kestovar {

void ReadAnsi(std::string_view bytes, DisplayGrid& grid);

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_ANSI_READER_H_
