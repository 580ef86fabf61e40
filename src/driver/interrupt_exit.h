// What kestovar puts right when an interrupt ends it (host/interrupts.h:
// Ctrl-C, a request to terminate, a hang-up).
//
// The cleanup puts the keyboard's terminal settings back, resets the live
// terminal and moves its cursor below the frame (and puts the console's
// mode back on Windows), removes the half-written
// output file (host/pending_removal.h; the previous bulletin stays),
// writes the screen kept so far when standard output is not a terminal
// and the diagnostic lines held back while the live screen was drawn;
// then the process ends as that signal ends it. Everything it does is
// async-signal-safe: it only reads what the objects below prepared in
// advance.
#ifndef KESTOVAR_DRIVER_INTERRUPT_EXIT_H_
#define KESTOVAR_DRIVER_INTERRUPT_EXIT_H_

#include "host/streams.h"

namespace kestovar {

class AnsiTerminal;
class LogTerminal;
class ScreenSequences;
class StandardError;
class TerminalKeyboard;

// What the cleanup reaches; any of them may be null. All must outlive
// the handlers, that is, stay until BlockInterrupts().
struct InterruptTargets {
  const TerminalKeyboard* keyboard = nullptr;
  const AnsiTerminal* terminal = nullptr;  // writes to `output`
  const LogTerminal* log = nullptr;        // written to `output`
  int output = kStandardOutput;
  const StandardError* diagnostics = nullptr;  // its held lines
  const ScreenSequences* sequences = nullptr;  // the console mode to restore
};

// Installs the interrupt handlers with the cleanup for `targets`, after
// HoldInterrupts() (host/interrupts.h) held interrupts back while the
// targets were made.
void InstallInterruptExit(const InterruptTargets& targets);

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_INTERRUPT_EXIT_H_
