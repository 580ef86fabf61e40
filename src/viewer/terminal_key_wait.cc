#include "viewer/terminal_key_wait.h"

#include "host/interrupts.h"
#include "host/streams.h"
#include "host/terminal_control.h"

namespace kestovar {
namespace {

// What the interrupt handler puts right: the terminal's settings, and the
// colours on the output.
struct WaitInProgress {
  const KeysWithoutEcho* mode;
  int output_fd;
};

void RestoreTerminal(const void* context) noexcept {
  const auto* wait = static_cast<const WaitInProgress*>(context);
  wait->mode->Restore();
  static constexpr char kReset[] = "\x1b[0m\n";
  WriteAll(wait->output_fd, kReset, sizeof kReset - 1);
}

// The key among `bytes` that ends a wait for `prompt`, or -1 for none.
// A terminal sends Enter as CR (or as LF once it maps CR to LF).
int EndingKey(const char* bytes, long count, KeyPrompt prompt) {
  if (prompt == KeyPrompt::kAnyKey) {
    return bytes[0] == '\n' ? '\r' : static_cast<unsigned char>(bytes[0]);
  }
  for (long i = 0; i < count; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') return '\r';
    if (prompt == KeyPrompt::kMore && (c == ' ' || c == 'q' || c == 'Q')) {
      return c == ' ' ? ' ' : 'q';
    }
  }
  return -1;
}

int ReadKeys(int input_fd, KeyPrompt prompt) {
  // A key such as an arrow sends several bytes at once; they are read
  // together so that none is left over for the next wait or the shell.
  char keys[64];
  for (;;) {
    const long count = ReadWhenThere(input_fd, keys, sizeof keys);
    if (count <= 0) return -1;
    if (int key = EndingKey(keys, count, prompt); key != -1) return key;
  }
}

}  // namespace

int WaitForTerminalKey(int input_fd, int output_fd, KeyPrompt prompt) {
  KeysWithoutEcho mode(input_fd);
  if (!mode.saved()) return -1;
  // The handlers come before the change and go after the settings are
  // back, so an interrupt never leaves the terminal changed.
  WaitInProgress wait{&mode, output_fd};
  InterruptsDuring interrupts({RestoreTerminal, &wait});
  int key = -1;
  if (mode.Begin(KeyReads::kWaitForAKey)) key = ReadKeys(input_fd, prompt);
  mode.Restore();
  return key;
}

}  // namespace kestovar
