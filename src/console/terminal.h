// The screen the console shows its grid on: an interface, so that tests
// read the screen from the grid and the sounds from a double.
#ifndef KESTOVAR_CONSOLE_TERMINAL_H_
#define KESTOVAR_CONSOLE_TERMINAL_H_

namespace kestovar {

class ScreenGrid;

struct ScreenProbe {
  int rows = 0;         // text rows; 0 when they cannot be read
  bool colour = false;  // the display shows colours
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

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_TERMINAL_H_
