// Waiting for a key press on a real terminal.
//
// For the wait the terminal hands over each key as it is pressed and does
// not echo it; Ctrl-C still interrupts. The terminal's own settings are put
// back when the wait ends, and also when SIGINT, SIGTERM, SIGHUP or SIGQUIT
// arrives during it: the settings are restored, the colours are reset on
// the output, and the signal then ends the program as it would have.
#ifndef KESTOVAR_VIEWER_TERMINAL_KEY_WAIT_H_
#define KESTOVAR_VIEWER_TERMINAL_KEY_WAIT_H_

#include "display/terminal_writer.h"

namespace kestovar {

// Reads keys from terminal `input_fd`; `output_fd` is where the display
// goes (it only receives the colour reset when a signal ends the wait).
// kAnyKey ends at the first key, kEnter at Enter, kMore at Enter, space or
// q (Q too). Returns the key ('\r' for Enter, ' ', 'q', or the first byte
// of any other key), or -1 without waiting when `input_fd` is not a
// terminal, at end of input or on a read error.
int WaitForTerminalKey(int input_fd, int output_fd, KeyPrompt prompt);

}  // namespace kestovar

#endif  // KESTOVAR_VIEWER_TERMINAL_KEY_WAIT_H_
