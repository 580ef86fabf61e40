// Outside text (file names, lines of a file, arguments) made safe to show
// on a terminal, in a message on standard error or standard output.
//
// A terminal obeys control characters, so a name holding ESC could move
// the cursor, recolour the screen, set the window title or fake a line of
// the program's own. Every control character becomes "?": the C0 bytes
// (line ends and tabs included: a message is one line), DEL, the C1
// controls U+0080 to U+009F written in UTF-8, and a byte 0x80 to 0x9F
// that is not part of a well-formed UTF-8 character (a C1 control to an
// 8-bit terminal). Everything else passes unchanged, so UTF-8 names show
// as written and other high bytes as the terminal shows them.
#ifndef KESTOVAR_BASE_TERMINAL_TEXT_H_
#define KESTOVAR_BASE_TERMINAL_TEXT_H_

#include <string>
#include <string_view>

namespace kestovar {

std::string TerminalSafe(std::string_view text);

}  // namespace kestovar

#endif  // KESTOVAR_BASE_TERMINAL_TEXT_H_
