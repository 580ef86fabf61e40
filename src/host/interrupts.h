// The signals from outside that end the program, and writes that fail
// instead of ending it.
//
// An interrupt is Ctrl-C, a request to terminate, or the terminal hanging
// up (SIGINT, SIGTERM, SIGHUP on POSIX). The handler runs the program's
// cleanup, which must be async-signal-safe (it may only call WriteAll,
// KeysWithoutEcho::Restore, RemovePendingFile and read what was prepared
// in advance), then ends the process as that signal ends it by default:
// exit status 128 plus its number. One handler runs at a time; a second
// interrupt waits for the first to end the process. A signal that the
// program was started to ignore (nohup) stays ignored.
#ifndef KESTOVAR_HOST_INTERRUPTS_H_
#define KESTOVAR_HOST_INTERRUPTS_H_

#include <memory>

namespace kestovar {

// What the handler runs before the process ends.
struct InterruptCleanup {
  void (*run)(const void* context) noexcept = nullptr;
  const void* context = nullptr;
};

// A reader of the output that goes away, or a file-size limit, makes the
// write fail with an error instead of ending the process (SIGPIPE and
// SIGXFSZ ignored), so the failure is reported and the temporary file
// removed.
void FailWritesInsteadOfEnding();

// Holds interrupts back until InstallInterruptHandlers(). Called before
// anything the cleanup puts right (a terminal's settings) is changed, so
// that an interrupt arriving in between waits for the handler.
void HoldInterrupts();

// Installs the handler running `cleanup`, then lets through the
// interrupts held back. What `cleanup` reaches must stay until
// BlockInterrupts().
void InstallInterruptHandlers(InterruptCleanup cleanup);

// Holds interrupts back for the rest of the process: from here on the
// program ends its own way, and an interrupt that arrives is dropped with
// the process.
void BlockInterrupts();

// For the life of the object an interrupt, and also a quit request
// (Ctrl-\, SIGQUIT), runs `cleanup` and ends the program; the handlers
// that were there before are put back after. For a wait that changed the
// terminal.
class InterruptsDuring {
 public:
  explicit InterruptsDuring(InterruptCleanup cleanup);
  ~InterruptsDuring();
  InterruptsDuring(const InterruptsDuring&) = delete;
  InterruptsDuring& operator=(const InterruptsDuring&) = delete;

 private:
  struct Saved;  // the platform's handlers before
  std::unique_ptr<Saved> saved_;
};

}  // namespace kestovar

#endif  // KESTOVAR_HOST_INTERRUPTS_H_
