// What the console needs from the platform: the screen it shows the grid
// on, the clock and the keyboard. Each is an interface so that tests drive
// a whole run with a fake clock and keyboard in milliseconds.
#ifndef KESTOVAR_CONSOLE_TERMINAL_H_
#define KESTOVAR_CONSOLE_TERMINAL_H_

namespace kestovar {

class ScreenGrid;

struct ScreenProbe {
  int rows = 0;           // text rows; 0 when they cannot be read
  bool colour = false;    // the display shows colours
  bool hercules = false;  // a monochrome graphics card (never on Linux)
};

// Where the grid is shown. The in-memory back end shows nothing; the live
// terminal back end serialises the grid as ANSI sequences.
class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual ScreenProbe Probe() = 0;
  // Brings what the person sees up to date with `grid`. Called by Console
  // before it waits and at the end of a run; cheap when nothing changed.
  virtual void Present(const ScreenGrid& grid) = 0;
  // Called once at the end of a run with the screen as the run leaves it,
  // before the last line end that frees the bottom row for the shell's
  // prompt. A log keeps this copy; a live terminal shows the line end.
  virtual void EndOfRun(const ScreenGrid&) {}
  // A tone of `hertz` for `ticks` PC timer ticks (1/18.2 s each); returns
  // when it has sounded.
  virtual void Tone(int hertz, int ticks) = 0;
  virtual void Bell() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight.
  virtual double SecondsSinceMidnight() = 0;
  // Gives up the processor between two readings (a few milliseconds).
  virtual void Pause() = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key press is waiting to be read. Never blocks.
  virtual bool KeyWaiting() = 0;
  // Reads and discards one waiting key press. Never blocks.
  virtual void ReadKey() = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_TERMINAL_H_
