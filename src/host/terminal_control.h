// The terminal as the host drives it: its size, the mode in which keys
// are read one by one without echo, reads of the bytes waiting on a
// stream, and the console's speaker.
#ifndef KESTOVAR_HOST_TERMINAL_CONTROL_H_
#define KESTOVAR_HOST_TERMINAL_CONTROL_H_

#include <cstddef>
#include <memory>

namespace kestovar {

struct TerminalSize {
  int columns = 0;  // 0: not known
  int rows = 0;     // 0: not known
};

// The size of the terminal `stream` is; zeros when it cannot be read (not
// a terminal, say).
TerminalSize SizeOf(int stream);

// How reads behave while keys are read without echo.
enum class KeyReads {
  kReturnAtOnce,  // a read returns what is there, possibly nothing
  kWaitForAKey,   // a read waits until at least one byte is there
};

// Terminal `stream` handing over each key as it is pressed, without echo;
// signals still work, so Ctrl-C interrupts. The constructor saves the
// terminal's settings, Begin() changes them, and the destructor puts them
// back. On a stream that is not a terminal nothing is saved or changed.
class KeysWithoutEcho {
 public:
  explicit KeysWithoutEcho(int stream);
  ~KeysWithoutEcho();
  KeysWithoutEcho(const KeysWithoutEcho&) = delete;
  KeysWithoutEcho& operator=(const KeysWithoutEcho&) = delete;

  // Whether the terminal's settings were read (and so are put back).
  bool saved() const { return saved_ != nullptr; }

  // Puts the terminal in the mode; false when it could not be.
  bool Begin(KeyReads reads);

  // Puts the saved settings back now; the destructor does it again.
  // Async-signal-safe, for a signal handler that ends the program.
  void Restore() const noexcept;

 private:
  struct Saved;  // the platform's settings
  int stream_;
  std::unique_ptr<Saved> saved_;
};

// Terminal `stream` taking the ECMA-48 sequences of the live screen, for
// the life of the object. On POSIX the terminal is what TERM says and
// nothing changes; on Windows the console's virtual-terminal mode is
// switched on, and the mode before is put back by the destructor.
class ScreenSequences {
 public:
  explicit ScreenSequences(int stream);
  ~ScreenSequences();
  ScreenSequences(const ScreenSequences&) = delete;
  ScreenSequences& operator=(const ScreenSequences&) = delete;

  // The terminal's type as TERM names it, for WhyNotLive: TERM's value on
  // POSIX (null when unset); on Windows "dumb" for a console without the
  // mode (before Windows 10).
  const char* term() const;

  // Puts the mode before back now; the destructor does it again.
  // Async-signal-safe, for a handler that ends the program.
  void Restore() const noexcept;

 private:
  struct Saved;  // the platform's mode before
  std::unique_ptr<Saved> saved_;
};

// Reads what is waiting on `stream`, up to `size` bytes, without waiting:
// the count read, 0 when nothing is waiting, -1 at the end of the input or
// when it cannot be read.
long ReadWaiting(int stream, char* buffer, std::size_t size);

// Waits for bytes on `stream` and reads up to `size` of them: the count,
// or -1 at the end of the input or when it cannot be read. A signal whose
// handler returns does not end the wait.
long ReadWhenThere(int stream, char* buffer, std::size_t size);

// Sounds `hertz` on the speaker of the console that `stream` is, for
// `seconds`, and returns true; false at once where `stream` is no console
// with a speaker this process may use.
bool SpeakerTone(int stream, int hertz, double seconds);

}  // namespace kestovar

#endif  // KESTOVAR_HOST_TERMINAL_CONTROL_H_
