// The keyboard the console's waits end on: an interface, so that tests
// press keys without a terminal.
#ifndef KESTOVAR_CONSOLE_KEYBOARD_H_
#define KESTOVAR_CONSOLE_KEYBOARD_H_

namespace kestovar {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key press is waiting to be read. Never blocks.
  virtual bool KeyWaiting() = 0;
  // Reads and discards one waiting key press. Never blocks.
  virtual void ReadKey() = 0;
};

}  // namespace kestovar

#endif  // KESTOVAR_CONSOLE_KEYBOARD_H_
