#include "driver/interrupt_exit.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "base/pending_removal.h"
#include "base/write_all.h"
#include "console/ansi_terminal.h"
#include "console/log_terminal.h"
#include "console/terminal_keyboard.h"

namespace kestovar {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The one piece of state a signal handler must reach: it cannot be handed
// the run's objects, so pointers to them are kept here while they live.
InterruptTargets targets;

void OnInterrupt(int signal_number) {
  if (targets.keyboard != nullptr && targets.keyboard->saved() != nullptr) {
    tcsetattr(targets.keyboard->fd(), TCSANOW, targets.keyboard->saved());
  }
  if (targets.terminal != nullptr) {
    char end[64];
    WriteAll(targets.output_fd, end,
             targets.terminal->InterruptedEnd(end, sizeof end));
  }
  RemovePendingFile();
  if (targets.log != nullptr) {
    const std::string_view text = targets.log->Text();
    WriteAll(targets.output_fd, text.data(), text.size());
  }
  // Ends the process as this signal does by default: the signal is
  // blocked while its handler runs, so it is delivered on the unblock.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal_number);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kInterrupts) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void HoldInterrupts() {
  const sigset_t set = InterruptSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void InstallInterruptHandlers(const InterruptTargets& wanted) {
  targets = wanted;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a second signal waits for the first to end
  // the process.
  for (int signal_number : kInterrupts) {
    sigaddset(&action.sa_mask, signal_number);
  }
  for (int signal_number : kInterrupts) {
    // A signal the caller ignores stays ignored (nohup, for one).
    struct sigaction before {};
    if (sigaction(signal_number, nullptr, &before) == 0 &&
        before.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(signal_number, &action, nullptr);
  }
  const sigset_t set = InterruptSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void BlockInterrupts() {
  const sigset_t set = InterruptSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
  targets = InterruptTargets{};
}

}  // namespace kestovar
