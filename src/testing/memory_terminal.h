// A Terminal for tests: shows nothing, probes as it is told and records
// the tones and bells in order, so a test reads the screen from the grid
// and the sounds from here. (Without a terminal the program itself uses
// LogTerminal, which also prints the screen at the end.)
#ifndef KESTOVAR_TESTING_MEMORY_TERMINAL_H_
#define KESTOVAR_TESTING_MEMORY_TERMINAL_H_

#include <string>
#include <vector>

#include "console/terminal.h"

namespace kestovar {

class MemoryTerminal : public Terminal {
 public:
  explicit MemoryTerminal(ScreenProbe probe = {}) : probe_(probe) {}

  void set_probe(ScreenProbe probe) { probe_ = probe; }

  ScreenProbe Probe() override { return probe_; }
  void Present(const ScreenGrid&) override { ++presents_; }
  void Tone(int hertz, int ticks) override {
    sounds_.push_back("tone " + std::to_string(hertz) + " " +
                      std::to_string(ticks));
  }
  void Bell() override { sounds_.push_back("bell"); }

  // "tone 660 2", "bell", ... in the order they sounded.
  const std::vector<std::string>& sounds() const { return sounds_; }
  int presents() const { return presents_; }

 private:
  ScreenProbe probe_;
  std::vector<std::string> sounds_;
  int presents_ = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_MEMORY_TERMINAL_H_
