// A pseudo-terminal pair for tests of the terminal code: the program side
// (`terminal`) and the side a person would type on and read (`person`).
// The terminal side starts raw, so bytes pass unchanged, or with the
// system's usual (cooked) settings.
#ifndef KESTOVAR_TESTING_TEST_PTY_H_
#define KESTOVAR_TESTING_TEST_PTY_H_

#include <string>

namespace kestovar {

// The terminal side's settings that the code under test changes.
struct PtySettings {
  bool canonical = false;  // line by line
  bool echo = false;
  bool signals = false;  // Ctrl-C sends a signal
  unsigned long local_flags = 0;
  unsigned long input_flags = 0;
  int minimum_bytes = 0;  // what a read waits for
  int timeout = 0;
  bool operator==(const PtySettings&) const = default;
};

class TestPty {
 public:
  enum class Mode { kRaw, kCooked };

  explicit TestPty(Mode mode = Mode::kRaw);
  ~TestPty();
  TestPty(const TestPty&) = delete;
  TestPty& operator=(const TestPty&) = delete;

  bool ok() const { return person >= 0 && terminal >= 0; }

  // Sets the terminal's size to `rows` rows of 80 columns.
  void SetRows(int rows);
  // Everything the program side has written so far.
  std::string Drain();
  // Types `keys` and gives the line discipline a moment to pass them on.
  void Type(const std::string& keys);
  // The terminal side's settings now.
  PtySettings Settings() const;
  // What is waiting to be read on the terminal side, read in any mode.
  std::string PendingInput();

  int person = -1;
  int terminal = -1;
};

}  // namespace kestovar

#endif  // KESTOVAR_TESTING_TEST_PTY_H_
