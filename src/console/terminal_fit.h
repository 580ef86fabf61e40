// Whether the framed screen can be drawn live on a terminal.
//
// The frame needs 80 columns and 24 rows, and cursor addressing: on a
// smaller terminal, or with TERM unset or "dumb", the screen is not drawn
// live but printed as text at the end (log_terminal.h), each row cut at
// the terminal's width.
#ifndef KESTOVAR_CONSOLE_TERMINAL_FIT_H_
#define KESTOVAR_CONSOLE_TERMINAL_FIT_H_

#include <string>

#include "host/terminal_control.h"

namespace kestovar {

// Why the screen cannot be drawn live, for the operator ("TERM is dumb",
// "the terminal is 60 columns by 20 rows, smaller than 80 by 24"); empty
// when it can. `term` is TERM's value, null when unset. A size that is
// not known counts as large enough.
std::string WhyNotLive(const char* term, TerminalSize size);

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_TERMINAL_FIT_H_
