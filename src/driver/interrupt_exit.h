// Ending the program cleanly when SIGINT, SIGTERM or SIGHUP arrives.
//
// The handler puts the keyboard's terminal settings back, resets the live
// terminal and moves its cursor below the frame, removes the half-written
// output file (base/pending_removal.h; the previous bulletin stays), writes
// the screen kept so far when standard output is not a terminal, and then
// ends the process as that signal ends it (exit status 128 + its number).
// Everything it does is async-signal-safe: it only reads what the objects
// below prepared in advance, and calls write, tcsetattr, unlink and raise.
#ifndef KESTOVAR_DRIVER_INTERRUPT_EXIT_H_
#define KESTOVAR_DRIVER_INTERRUPT_EXIT_H_

namespace kestovar {

class AnsiTerminal;
class LogTerminal;
class TerminalKeyboard;

// What the handler reaches; any of them may be null. All must outlive
// the handlers, that is, stay until BlockInterrupts().
struct InterruptTargets {
  const TerminalKeyboard* keyboard = nullptr;
  const AnsiTerminal* terminal = nullptr;  // writes to `output_fd`
  const LogTerminal* log = nullptr;        // written to `output_fd`
  int output_fd = 1;
};

// Holds the three signals back until InstallInterruptHandlers(). Called
// before the terminal's settings are changed, so that a signal arriving
// before the handler is there waits for the handler that puts them back.
void HoldInterrupts();

// Installs the handler for each of the three signals that the process
// does not ignore, then lets through the signals held back.
void InstallInterruptHandlers(const InterruptTargets& targets);

// Holds the three signals back for the rest of the process: from here on
// the program ends its own way, and a signal that arrives is dropped with
// the process.
void BlockInterrupts();

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_INTERRUPT_EXIT_H_
